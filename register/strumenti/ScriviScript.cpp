// Writes registro-postgresql.sql from the register's migrations, at build time.
#include "register/store/Schema.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv)
{
    // Exit status 2 for wrong usage, 1 for a file not written.
    if (argc != 2) {
        std::fputs("uso: numerella-script-server FILE\n", stderr);
        return 2;
    }
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier script
    // untouched.
    QSaveFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(numerella::scriptPostgres().toUtf8()) < 0 || !file.commit()) {
        std::fprintf(stderr, "numerella-script-server: %s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
