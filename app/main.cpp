#include "platform/core/Engine.hpp"
int main() { bw::Engine e; return 0; }
