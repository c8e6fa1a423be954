#include "teacher/Lettore.h"

namespace numerella::docente {

// The constructor starts a dedicated thread and moves a helper object onto it, then blocks until
// fabbrica has built the store inside that thread. The destructor blocks until the store is
// destroyed there, then stops the thread and deletes the helper.
Lettore::Lettore(std::function<std::unique_ptr<Letture>()> fabbrica) : m_dentro(new QObject)
{
    m_thread.setObjectName(QStringLiteral("lettore-registro"));
    m_dentro->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_dentro, [this, fabbrica] { m_archivio = fabbrica(); }, Qt::BlockingQueuedConnection);
}

Lettore::~Lettore()
{
    QMetaObject::invokeMethod(
        m_dentro, [this] { m_archivio.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_dentro;
}

} // namespace numerella::docente
