#pragma once
// Files that hold pupils' data are readable by their owner alone whatever the umask: each one made 0600 from
// the moment it exists (never widened and tightened after), in folders made 0700.
#include <QIODevice>
#include <QString>

class QFileDevice;

namespace numerella {

// The folder, with every missing parent; those made here are 0700 (folders that were there already are left
// as they are). False when it cannot be made.
bool creaCartellaPrivata(const QString& cartella);

// The folder made as creaCartellaPrivata does, and the folder itself made 0700 even when it was there already
// (a folder of the program's own, never a folder the user chose).
bool rendiCartellaPrivata(const QString& cartella);

// The file made empty with 0600 when it is not there, or made 0600 when it is (its contents kept). False
// when it can be neither made nor changed.
bool creaFilePrivato(const QString& file);

// Opens a QFile or a QSaveFile for writing with 0600, before a byte is written: a QSaveFile's temporary
// file gets it (and the file it becomes keeps it), a new QFile is made with it, an existing one is changed.
bool apriPrivato(QFileDevice& file, QIODevice::OpenMode modo = QIODevice::WriteOnly);

} // namespace numerella
