// Keeps the library non-empty before the first game class lands.
int GameAnchor() { return 0; }
