/*
 * Sets aside practices that could not be written as a compact JSON file, and lets a later run
 * claim and read those files. mettiDaParte encodes each practice with comeJson and tries the
 * places from luoghi in order, writing through scriviTutto. prendiSospese claims files by renaming
 * them with this process's pid, and also reclaims files claimed by processes that no longer exist.
 * The caller then decodes each claimed file with leggiSospese, which uses daJson, and removes it
 * once its content is written.
 */
#include "register/worker/PraticheSospese.h"
#include "platform/FilePrivato.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace numerella {

namespace {

// A waiting file is named "<prefix>.sospese-<pid>-<ms>". Taking it turns its name into
// "<prefix>.presa-<taker pid>-<pid>-<ms>", so the first number after the marker is always the
// current holder.
const QString kSospese = QStringLiteral(".sospese-");
const QString kPresa = QStringLiteral(".presa-");

// The two places of a store's files, with the prefix of their names: beside the store, and in the runtime
// folder under a name made from the store's path.
QList<std::pair<QString, QString>> luoghi(const QString& percorsoArchivio)
{
    const QFileInfo info(percorsoArchivio);
    // The first 12 hex digits of the SHA-1 of the store's absolute path, so stores with the same
    // file name in different folders get different names in the shared runtime folder.
    const QString impronta = QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(info.absoluteFilePath()), QCryptographicHash::Sha1)
            .toHex()
            .left(12));
    QString esecuzione = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QList<std::pair<QString, QString>> l{{info.absolutePath(), info.fileName()}};
    // Added only when the platform reports a runtime folder; otherwise the store's own folder is
    // the only place.
    if (!esecuzione.isEmpty())
        l.append({esecuzione + QStringLiteral("/numerella"), info.fileName() + u'-' + impronta});
    return l;
}

QJsonObject comeJson(const PraticaSospesa& s)
{
    const PraticaRegistrata& p = s.pratica;
    QJsonArray operazioni;
    for (const OperazioneRegistrata& o : p.operazioni)
        operazioni.append(
            QJsonArray{o.numero, o.primo, o.secondo, o.forma, o.attesa, o.data, o.esatta, o.secondi, o.riga});
    QJsonArray tempi;
    for (qint64 t : p.tempi)
        tempi.append(t);
    return {{QStringLiteral("inviata"), s.inviata},   {QStringLiteral("id"), p.id},
            {QStringLiteral("nome"), p.nome},         {QStringLiteral("computer"), p.computer},
            {QStringLiteral("utente"), p.utente},     {QStringLiteral("inizio"), p.inizio},
            {QStringLiteral("fine"), p.fine},         {QStringLiteral("fascia"), p.fascia},
            {QStringLiteral("modo"), p.modo},         {QStringLiteral("completa"), p.completa},
            {QStringLiteral("risposte"), p.risposte}, {QStringLiteral("esatte"), p.esatte},
            {QStringLiteral("voto"), p.voto},         {QStringLiteral("giudizio"), p.giudizio},
            {QStringLiteral("tempi"), tempi},         {QStringLiteral("operazioni"), operazioni}};
}

bool daJson(const QJsonObject& j, PraticaSospesa* s)
{
    PraticaRegistrata& p = s->pratica;
    s->inviata = j.value(QStringLiteral("inviata")).toBool();
    p.id = j.value(QStringLiteral("id")).toString();
    p.nome = j.value(QStringLiteral("nome")).toString();
    p.computer = j.value(QStringLiteral("computer")).toString();
    p.utente = j.value(QStringLiteral("utente")).toString();
    p.inizio = j.value(QStringLiteral("inizio")).toString();
    p.fine = j.value(QStringLiteral("fine")).toString();
    p.fascia = j.value(QStringLiteral("fascia")).toInt();
    p.modo = j.value(QStringLiteral("modo")).toString();
    p.completa = j.value(QStringLiteral("completa")).toBool();
    p.risposte = j.value(QStringLiteral("risposte")).toInt();
    p.esatte = j.value(QStringLiteral("esatte")).toInt();
    p.voto = j.value(QStringLiteral("voto")).toInt();
    p.giudizio = j.value(QStringLiteral("giudizio")).toString();
    const QJsonArray tempi = j.value(QStringLiteral("tempi")).toArray();
    // At most four times are read; any missing ones keep their default value.
    for (int i = 0; i < 4 && i < tempi.size(); ++i)
        p.tempi[std::size_t(i)] = tempi.at(i).toInteger();
    for (const QJsonValue& v : j.value(QStringLiteral("operazioni")).toArray()) {
        const QJsonArray o = v.toArray();
        if (o.size() != 9)
            return false;
        p.operazioni.append({o.at(0).toInt(), o.at(1).toInteger(), o.at(2).toInteger(), o.at(3).toInt(),
                             o.at(4).toString(), o.at(5).toString(), o.at(6).toBool(), o.at(7).toInteger(),
                             o.at(8).toString()});
    }
    // A practice without an id counts as unreadable, and that fails the whole file in
    // leggiSospese.
    return !p.id.isEmpty();
}

// Writes the file whole under a passing name, on the disk (fsync), then gives it its name: a full disk is
// seen at the write itself. The reason of a failure, or an empty text.
QString scriviTutto(const QString& cartella, const QString& file, const QByteArray& testo)
{
    if (!creaCartellaPrivata(cartella))
        return QStringLiteral("cartella non creabile");
    const QByteArray provvisorio = QFile::encodeName(file + QStringLiteral(".tmp"));
    // Mode 0600 keeps the file to its owner, and O_TRUNC reuses a leftover .tmp file of the same
    // name.
    const int fd = ::open(provvisorio.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    qsizetype scritti = 0;
    while (scritti < testo.size()) {
        const ssize_t n = ::write(fd, testo.constData() + scritti, std::size_t(testo.size() - scritti));
        // An interrupted write is retried; a zero or failed write ends the loop with scritti
        // short, which fails the file below.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        scritti += n;
    }
    // errno is captured before close so that close cannot overwrite it.
    const int guasto = scritti < testo.size() || ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    if (guasto == 0 && ::rename(provvisorio.constData(), QFile::encodeName(file).constData()) == 0)
        return {};
    // When only the rename failed, guasto is 0 and the rename's errno is used; the text is built
    // before unlink, which may change errno.
    const QString testoGuasto = QString::fromLocal8Bit(std::strerror(guasto ? guasto : errno));
    ::unlink(provvisorio.constData());
    return testoGuasto;
}

} // namespace

QString mettiDaParte(const QString& percorsoArchivio, const QList<PraticaSospesa>& pratiche, QString* errore)
{
    QJsonArray tutte;
    for (const PraticaSospesa& s : pratiche)
        tutte.append(comeJson(s));
    const QByteArray testo = QJsonDocument(tutte).toJson(QJsonDocument::Compact);
    // The pid plus the current milliseconds keep the files of different runs apart.
    const QString nome = kSospese + QStringLiteral("%1-%2").arg(::getpid()).arg(QDateTime::currentMSecsSinceEpoch());
    QStringList guasti;
    // The first place that takes the file wins, so the runtime folder is used only when the
    // store's folder fails; each failure adds one "file: reason" entry to the joined error.
    for (const auto& [cartella, prefisso] : luoghi(percorsoArchivio)) {
        const QString file = cartella + u'/' + prefisso + nome;
        const QString errore = scriviTutto(cartella, file, testo);
        if (errore.isEmpty())
            return file;
        guasti << QStringLiteral("%1: %2").arg(file, errore);
    }
    // errore may be null when the caller does not want the reason.
    if (errore)
        *errore = guasti.join(QStringLiteral("; "));
    return {};
}

QStringList prendiSospese(const QString& percorsoArchivio)
{
    QStringList prese;
    for (const auto& [cartella, prefisso] : luoghi(percorsoArchivio)) {
        const QDir dir(cartella);
        for (const QString& nome : dir.entryList({prefisso + kSospese + u'*'}, QDir::Files | QDir::Hidden)) {
            const QString presa = dir.filePath(prefisso + kPresa + QString::number(::getpid()) + u'-' +
                                               nome.mid(prefisso.size() + kSospese.size()));
            // The rename itself is the claim: only one process can rename a given name, and a
            // failed rename leaves the file to whoever got it.
            if (QFile::rename(dir.filePath(nome), presa)) // another program took it first otherwise
                prese << presa;
        }
        // Taken by a program that ended before writing what they held (a crash): taken again.
        for (const QString& nome : dir.entryList({prefisso + kPresa + u'*'}, QDir::Files | QDir::Hidden)) {
            bool numero = false;
            // The holder's pid is the first dash-separated field after the marker, e.g.
            // "db.presa-4321-77-99" gives 4321.
            const qint64 pid = nome.mid(prefisso.size() + kPresa.size()).section(u'-', 0, 0).toLongLong(&numero);
            // Skips names without a number, this process's own files, and any pid that still
            // answers kill(0) or fails with something other than ESRCH, such as a live process of
            // another user.
            if (!numero || pid == ::getpid() || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
                continue;
            const QString presa = dir.filePath(prefisso + kPresa + QString::number(::getpid()) + u'-' +
                                               nome.mid(prefisso.size() + kPresa.size()));
            if (QFile::rename(dir.filePath(nome), presa))
                prese << presa;
        }
    }
    return prese;
}

bool leggiSospese(const QString& file, QList<PraticaSospesa>* pratiche)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &e);
    if (e.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    // Practices decoded before a bad entry stay appended to the list even though false is
    // returned.
    for (const QJsonValue& v : doc.array()) {
        PraticaSospesa s;
        if (!daJson(v.toObject(), &s))
            return false;
        pratiche->append(std::move(s));
    }
    return true;
}

} // namespace numerella
