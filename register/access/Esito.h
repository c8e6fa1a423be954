#pragma once
// What a unit of work on the register gives back: its value, or the store's typed error (ErroreRegistro,
// decided by the engine's code). Nothing here is text for the teacher: the window turns the error's kind into
// words.
#include "register/store/ErroreRegistro.h"

#include <optional>
#include <utility>

namespace numerella {

template <class T> class Esito
{
public:
    Esito(T valore) : m_valore(std::move(valore)) {}
    // A failure; an error of no kind is made Altro, so that an Esito without a value always says why.
    Esito(ErroreRegistro errore) : m_errore(std::move(errore))
    {
        if (!m_errore)
            m_errore.tipo = ErroreRegistro::Tipo::Altro;
    }
    // From a register function's answer and the error it left.
    static Esito da(std::optional<T> valore, ErroreRegistro errore)
    {
        return valore ? Esito(std::move(*valore)) : Esito(std::move(errore));
    }

    explicit operator bool() const { return m_valore.has_value(); }
    bool operator!() const { return !m_valore.has_value(); }
    const T& operator*() const { return *m_valore; }
    const T* operator->() const { return &*m_valore; }
    // The value, or `altro` on failure.
    T valoreO(T altro) const { return m_valore ? *m_valore : std::move(altro); }
    const std::optional<T>& valore() const { return m_valore; }
    // The failure; of no kind when the work was done.
    const ErroreRegistro& errore() const { return m_errore; }

private:
    std::optional<T> m_valore;
    ErroreRegistro m_errore;
};

} // namespace numerella
