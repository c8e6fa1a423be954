#pragma once
// Standard error written to a file while it lives: the register's worker tells each fault in one line there.
#include <QFile>
#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace numerella::prova {

class ErroreCatturato
{
public:
    explicit ErroreCatturato(const QString& file) : m_file(file)
    {
        std::fflush(stderr);
        m_vecchio = dup(STDERR_FILENO);
        const int fd = open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    ~ErroreCatturato()
    {
        std::fflush(stderr);
        dup2(m_vecchio, STDERR_FILENO);
        close(m_vecchio);
    }
    QString testo() const
    {
        QFile f(m_file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QString m_file;
    int m_vecchio = -1;
};

} // namespace numerella::prova
