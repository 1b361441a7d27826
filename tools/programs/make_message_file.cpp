// make_message_file <source.txt>... <message file>
// Turns UTF-8 message sources ("<id><TAB><text>" per line) into the game's message file: 3,109 Shift-JIS
// lines ending in CR LF. The sources are read as one; an id given in two of them is refused.
#include "tools/lib/MessageFileWriter.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: make_message_file <source.txt>... <message file>\n";
        return 2;
    }
    std::ostringstream source;
    for (int i = 1; i + 1 < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << "make_message_file: cannot read " << argv[i] << "\n";
            return 1;
        }
        source << in.rdbuf() << "\n";
    }
    const char* output = argv[argc - 1];
    try {
        const std::vector<uint8_t> bytes = kvtools::WriteMessageFile(kvtools::ParseMessageSource(source.str()));
        const std::string temporary = std::string(output) + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out.flush()) {
                std::cerr << "make_message_file: cannot write " << output << "\n";
                std::remove(temporary.c_str());
                return 1;
            }
        }
        if (std::rename(temporary.c_str(), output) != 0) {
            std::cerr << "make_message_file: cannot write " << output << "\n";
            std::remove(temporary.c_str());
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "make_message_file: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
