#include "app/CartellaDati.h"

#include <QDir>
#include <QFileInfo>

namespace numerella {

namespace {

// The folder of `file`: the program's own, else the one at `relativa` from it, else the program's own.
QString cerca(const QString& cartellaProgramma, const QString& file, const QString& relativa)
{
    const QDir programma(cartellaProgramma);
    if (QFileInfo::exists(programma.filePath(file)))
        return programma.path();
    const QString installata = QDir::cleanPath(programma.filePath(relativa));
    if (QFileInfo::exists(QDir(installata).filePath(file)))
        return installata;
    return programma.path();
}

} // namespace

// NUMERELLA_DATI_DA_PROGRAMMA and NUMERELLA_MODULI_DA_PROGRAMMA are the install folders of the data and of
// the modules relative to the program's install folder.
QString cartellaDati(const QString& cartellaProgramma, const QString& file)
{
    return cerca(cartellaProgramma, file, QStringLiteral(NUMERELLA_DATI_DA_PROGRAMMA));
}

QString percorsoModulo(const QString& cartellaProgramma, const QString& file)
{
    return QDir(cerca(cartellaProgramma, file, QStringLiteral(NUMERELLA_MODULI_DA_PROGRAMMA))).filePath(file);
}

} // namespace numerella
