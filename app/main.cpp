#include <cstdio>

int main() {
    std::puts("stonequay: nothing to run yet");
    return 0;
}
