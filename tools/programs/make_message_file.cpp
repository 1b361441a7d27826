// make_message_file <source.txt> <message file>
// Turns a UTF-8 message source ("<id><TAB><text>" per line) into the game's message file: 3,109 Shift-JIS
// lines ending in CR LF.
#include "tools/lib/MessageFileWriter.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_message_file <source.txt> <message file>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "make_message_file: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream source;
    source << in.rdbuf();
    try {
        const std::vector<uint8_t> bytes = kvtools::WriteMessageFile(kvtools::ParseMessageSource(source.str()));
        const std::string temporary = std::string(argv[2]) + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out.flush()) {
                std::cerr << "make_message_file: cannot write " << argv[2] << "\n";
                std::remove(temporary.c_str());
                return 1;
            }
        }
        if (std::rename(temporary.c_str(), argv[2]) != 0) {
            std::cerr << "make_message_file: cannot write " << argv[2] << "\n";
            std::remove(temporary.c_str());
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "make_message_file: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
