#include "core/Ripasso.h"

#include "core/Regole.h"

#include <algorithm>
#include <cmath>

namespace numerella {

Ripasso::Ripasso(PianoRipasso piano) : m_piano(std::move(piano))
{
    m_piano.quota = std::clamp(m_piano.quota, 0, 100);
}

void Ripasso::cambiaPiano(PianoRipasso piano)
{
    m_piano = std::move(piano);
    m_piano.quota = std::clamp(m_piano.quota, 0, 100);
    m_stato.cursore = 0;
    m_prima.cursore = 0;
}

void Ripasso::nuovaPratica()
{
    m_stato = {};
    m_prima = {};
    m_chiesta = 0;
}

bool Ripasso::inAttesa(const Fatto& f) const
{
    return std::any_of(m_stato.ritorni.begin(), m_stato.ritorni.end(), [&](const Ritorno& x) { return x.fatto == f; });
}

void Ripasso::impara(std::span<const OperazioneSvolta> svolte, FonteCasuale& caso)
{
    for (; m_stato.viste < svolte.size(); ++m_stato.viste) {
        const OperazioneSvolta& o = svolte[m_stato.viste];
        const Fatto f{o.primo, o.secondo, o.forma};
        if (o.esatta || inAttesa(f))
            continue;
        const int passi = kRitornoMassimo - kRitornoMinimo + 1;
        const int dopo = kRitornoMinimo + std::min(passi - 1, int(std::floor(double(caso.prossimo()) * passi)));
        m_stato.ritorni.push_back({f, long(o.numero) + dopo});
    }
}

std::optional<Fatto> Ripasso::prossimo(const Modulo1& r, std::span<const OperazioneSvolta> svolte, FonteCasuale& caso)
{
    const long numero = r.NumeroOperazione;
    if (numero == m_chiesta)
        m_stato = m_prima;
    m_prima = m_stato;
    m_chiesta = numero;

    const Fascia* fascia = fasciaDi(r.Fascia);
    if (!fascia || numero < 1 || numero > kOperazioniPerPratica)
        return std::nullopt;
    if (m_stato.inizio == 0) {
        // Taken up in the middle of a practice: the misses before it are not brought back.
        m_stato.inizio = numero;
        m_stato.viste = svolte.size();
    }
    impara(svolte, caso);

    const long restanti = kOperazioniPerPratica - numero + 1;
    const long quota = long(m_piano.quota) * (kOperazioniPerPratica - m_stato.inizio + 1) / 100;
    const long disponibili = quota - m_stato.usate;
    if (disponibili <= 0)
        return std::nullopt;
    const Fatto precedente{long(r.Addendo1), long(r.Addendo2), r.Forma};
    auto puo = [&](const Fatto& f) {
        return f != precedente && producibile(f, fascia->ricetta, r.FormaMin, r.FormaMax);
    };

    // A missed fact whose time has come, the earliest first; one the range or mode can no longer draw is dropped.
    std::erase_if(m_stato.ritorni,
                  [&](const Ritorno& x) { return !producibile(x.fatto, fascia->ricetta, r.FormaMin, r.FormaMax); });
    auto dovuto = m_stato.ritorni.end();
    for (auto it = m_stato.ritorni.begin(); it != m_stato.ritorni.end(); ++it)
        if (it->numero <= numero && puo(it->fatto) && (dovuto == m_stato.ritorni.end() || it->numero < dovuto->numero))
            dovuto = it;
    if (dovuto != m_stato.ritorni.end()) {
        const Fatto f = dovuto->fatto;
        m_stato.ritorni.erase(dovuto);
        ++m_stato.usate;
        return f;
    }

    // The plan's next fact that can be drawn here; the operation is the review's with the chance that
    // spreads what is left of the share evenly over the operations left.
    const std::size_t n = m_piano.fatti.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = (m_stato.cursore + k) % n;
        const Fatto& f = m_piano.fatti[i];
        if (!puo(f) || inAttesa(f))
            continue;
        if (double(caso.prossimo()) * double(restanti) >= double(disponibili))
            return std::nullopt;
        m_stato.cursore = (i + 1) % n;
        ++m_stato.usate;
        return f;
    }
    return std::nullopt;
}

} // namespace numerella
