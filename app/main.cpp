#include <cstdio>
int main() { std::puts("fernhollow"); return 0; }
