/*
 * Makes folders and files with owner-only permissions through POSIX calls that set the mode when
 * the item is created. creaCartellaPrivata collects the missing ancestors and makes them from the
 * top down; rendiCartellaPrivata also tightens the folder itself. creaFilePrivato creates or
 * tightens a file without truncating it, and apriPrivato chooses between QSaveFile and QFile.
 */
#include "platform/FilePrivato.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace numerella {

namespace {

constexpr QFileDevice::Permissions kSoloProprietario = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

bool creaCartellaPrivata(const QString& cartella)
{
    const QString assoluta = QDir::cleanPath(QFileInfo(cartella).absoluteFilePath());
    // The missing folders from the top down, each made 0700 by mkdir itself.
    QStringList mancanti;
    // Walks up until a path exists: for /a/b/c where only /a exists, mancanti becomes [/a/b,
    // /a/b/c]. The root is its own parent, which ends the loop.
    for (QString c = assoluta; !QFileInfo::exists(c); c = QFileInfo(c).absolutePath()) {
        mancanti.prepend(c);
        if (c == QFileInfo(c).absolutePath())
            break;
    }
    for (const QString& c : std::as_const(mancanti)) {
        if (::mkdir(QFile::encodeName(c).constData(), 0700) == 0)
            continue;
        if (errno != EEXIST) // another program may make it at the same moment
            return false;
    }
    // A path that already exists as a plain file passes mkdir as EEXIST and is rejected here.
    return QFileInfo(assoluta).isDir();
}

bool rendiCartellaPrivata(const QString& cartella)
{
    return creaCartellaPrivata(cartella) && ::chmod(QFile::encodeName(cartella).constData(), 0700) == 0;
}

bool creaFilePrivato(const QString& file)
{
    // Without O_TRUNC an existing file keeps its contents. The mode here applies only to a new
    // file, so fchmod sets 0600 in either case.
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool fatto = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return fatto;
}

bool apriPrivato(QFileDevice& file, QIODevice::OpenMode modo)
{
    if (auto* salvato = qobject_cast<QSaveFile*>(&file))
        return salvato->open(modo) && salvato->setPermissions(kSoloProprietario);
    auto* semplice = qobject_cast<QFile*>(&file);
    // Any other kind of QFileDevice cannot be opened here.
    if (!semplice)
        return false;
    return semplice->open(modo, kSoloProprietario) && semplice->setPermissions(kSoloProprietario);
}

} // namespace numerella
