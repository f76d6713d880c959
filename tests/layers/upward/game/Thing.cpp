#include "ads/Facade.hpp"
