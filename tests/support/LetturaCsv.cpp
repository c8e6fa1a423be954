/*
 * Runs Python's csv reader as a child process and turns its JSON output back into rows of strings.
 * Both public overloads share one routine. A file name goes to the script as an argument with
 * empty input, while raw CSV bytes are fed on standard input.
 */
#include "LetturaCsv.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QProcess>

namespace numerella::prova {

namespace {

// Reads the bytes of standard input, or of the file named by the first argument.
const QString kScript = QStringLiteral("import csv, io, json, sys\n"
                                       "raw = open(sys.argv[1], 'rb').read() if len(sys.argv) > 1 "
                                       "else sys.stdin.buffer.read()\n"
                                       "assert raw.startswith(b'\\xef\\xbb\\xbf'), 'no BOM'\n"
                                       "f = io.StringIO(raw.decode('utf-8-sig'), newline='')\n"
                                       "print(json.dumps(list(csv.reader(f, delimiter=';'))))\n");

QList<QStringList> leggi(const QStringList& argomenti, const QByteArray& ingresso)
{
    QProcess python;
    python.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), kScript} + argomenti);
    python.write(ingresso);
    python.closeWriteChannel();
    // A run that fails to end within 30 seconds, or exits non-zero (as on the failed
    // byte-order-mark assertion), yields no rows, and Python's error output goes to the Qt warning
    // log.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    QList<QStringList> righe;
    // Output that is not a JSON array parses as an empty array, which gives no rows.
    for (const QJsonValue& r : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList campi;
        for (const QJsonValue& c : r.toArray())
            campi.append(c.toString());
        righe.append(campi);
    }
    return righe;
}

} // namespace

QList<QStringList> leggiCsvConPython(const QString& file)
{
    return leggi({file}, {});
}

QList<QStringList> leggiCsvConPython(const QByteArray& csv)
{
    return leggi({}, csv);
}

} // namespace numerella::prova
