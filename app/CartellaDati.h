#pragma once
// Where the program finds the files it reads at run time (the right-answer chime).
#include <QString>

namespace numerella {

// The folder that holds `file`: the program's own folder when the file lies beside the program (a build
// tree), otherwise the data folder of an installed copy, reached from the program's folder by the
// relative path between the two install folders (bin/ -> share/numerella/), so that a copy unpacked
// anywhere finds its data too. When neither holds the file, the program's own folder.
QString cartellaDati(const QString& cartellaProgramma, const QString& file);

// The path of the module `file` (sound or printing): beside the program in a build tree, otherwise in the
// program's folder of libraries of an installed copy (bin/ -> lib/<arch>/numerella/), found the same way.
QString percorsoModulo(const QString& cartellaProgramma, const QString& file);

} // namespace numerella
