#include "app/CartellaDati.h"

#include <QDir>
#include <QFileInfo>

namespace numerella {

QString cartellaDati(const QString& cartellaProgramma, const QString& file)
{
    const QDir programma(cartellaProgramma);
    if (QFileInfo::exists(programma.filePath(file)))
        return programma.path();
    // NUMERELLA_DATI_DA_PROGRAMMA is the data folder relative to the program's install folder.
    const QString installata = QDir::cleanPath(programma.filePath(QStringLiteral(NUMERELLA_DATI_DA_PROGRAMMA)));
    if (QFileInfo::exists(QDir(installata).filePath(file)))
        return installata;
    return programma.path();
}

} // namespace numerella
