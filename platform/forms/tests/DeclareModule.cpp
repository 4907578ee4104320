// A module for the Declare tests: found by name beside the test program.
extern "C" int FormsTestAdd(int a, int b) {
    return a + b;
}
