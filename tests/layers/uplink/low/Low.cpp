// Low() adds one to High()'s 41 and returns 42.
int High();
int Low() { return High() + 1; }
