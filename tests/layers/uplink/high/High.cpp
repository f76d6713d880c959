// Supplies the constant 41 that Low() builds on.
int High() { return 41; }
