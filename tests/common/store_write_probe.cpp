// One store write, as the programs make it: run by the durable-write test under strace.
#include "common/dat_func.hpp"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    return dat_func::dat_write_bin(argv[1], Value::array({"probe.exe"})) == dat_func::WriteResult::written ? 0 : 1;
}
