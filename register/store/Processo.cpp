#include "register/store/Processo.h"

#include <QFile>
#include <QSysInfo>
#include <unistd.h>

namespace numerella {

namespace {

QString bootId()
{
    QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().trimmed()) : QStringLiteral("-");
}

// The process's start time in clock ticks since boot (field 22 of /proc/PID/stat); empty when there is none.
QString avvio(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray riga = f.readAll();
    // The command's name, in parentheses, may hold blanks: the fields are counted after its last ')'.
    const qsizetype chiusa = riga.lastIndexOf(')');
    if (chiusa < 0)
        return {};
    const QList<QByteArray> campi = riga.mid(chiusa + 2).split(' ');
    return campi.size() > 19 ? QString::fromLatin1(campi.at(19)) : QString();
}

} // namespace

QString identitaProcesso()
{
    static const QString identita = [] {
        const qint64 pid = ::getpid();
        return QStringLiteral("%1 %2 %3 %4").arg(QSysInfo::machineHostName(), bootId()).arg(pid).arg(avvio(pid));
    }();
    return identita;
}

bool processoVivo(const QString& identita)
{
    const QStringList parti = identita.split(u' ');
    if (parti.size() != 4)
        return true;
    if (parti.at(0) != QSysInfo::machineHostName())
        return true;
    if (parti.at(1) != bootId())
        return false;
    bool numero = false;
    const qint64 pid = parti.at(2).toLongLong(&numero);
    if (!numero)
        return true;
    const QString ora = avvio(pid);
    return !ora.isEmpty() && ora == parti.at(3);
}

} // namespace numerella
