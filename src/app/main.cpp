// Entry point of the desktop game and the headless runner.
#include <cstdio>

int main(int argc, char** argv) {
    std::puts("bottlehop");
    return 0;
}
