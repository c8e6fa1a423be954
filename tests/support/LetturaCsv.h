#pragma once
// A CSV file read back as a spreadsheet reads it: by Python's csv module, with ';' between fields, after
// checking that the file begins with the UTF-8 byte-order mark. Python 3 must be installed.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace numerella::prova {

// The rows of the file; none (with Python's complaint on standard error) when it has no byte-order mark or
// Python fails.
QList<QStringList> leggiCsvConPython(const QString& file);
// The same for a CSV text that is not in a file.
QList<QStringList> leggiCsvConPython(const QByteArray& csv);

} // namespace numerella::prova
