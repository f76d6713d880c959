#include "game/Thing.hpp"
