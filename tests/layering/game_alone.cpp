// Links every object of the game library with the engine alone (no content/): a game/ source that
// calls into content/ leaves an undefined symbol here and fails the build.
int main() { return 0; }
