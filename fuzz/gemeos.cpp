// Writes the big-endian twin of each FMP file named on the command line into a folder: the
// seeds of the map reader's fuzzing beside the little-endian originals.
#include "mapa_apoio.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s OUTPUT_FOLDER MAP...\n", argv[0]);
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        std::string nome = argv[i];
        nome = nome.substr(nome.find_last_of('/') + 1);
        if (!t2d2test::GravaBytes(std::string(argv[1]) + "/be-" + nome,
                                  t2d2test::GemeoBigEndian(t2d2test::LeBytes(argv[i])))) {
            fprintf(stderr, "cannot write the twin of %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
