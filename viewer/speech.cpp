#include "speech.h"

#include <QTextToSpeech>

#include "text8bit.h"

namespace talvix::viewer {

Speech::Speech(QObject* parent) : QObject(parent) {
    m_silence.setSingleShot(true);
    m_silence.setInterval(kSilenceMs);
    connect(&m_silence, &QTimer::timeout, this, [this] { add(m_rules.silence()); });
}

Speech::~Speech() = default;

QString Speech::engineName() {
    // TALVIX_SPEECH_ENGINE names one ("none": speech is not offered); else speech-dispatcher
    // where it is there (it speaks any text at once and offline), otherwise the platform's own;
    // the test engine never.
    const QStringList engines = QTextToSpeech::availableEngines();
    const QString chosen = qEnvironmentVariable("TALVIX_SPEECH_ENGINE");
    if (!chosen.isEmpty()) return engines.contains(chosen) ? chosen : QString();
    if (engines.contains(QLatin1String("speechd"))) return QStringLiteral("speechd");
    for (const QString& e : engines)
        if (e != QLatin1String("mock")) return e;
    return QString();
}

bool Speech::setOn(bool on) {
    if (on == m_on) return true;
    if (!on) {
        m_on = false;
        m_silence.stop();
        m_waiting.clear();
        m_rules.silence();  // what was typed so far is not spoken later
        if (m_tts && m_speaking) m_tts->stop();
        m_speaking = false;
        return true;
    }
    if (!m_tts) {
        const QString engine = engineName();
        if (engine.isEmpty()) return false;
        m_tts = new QTextToSpeech(engine, this);
        connect(m_tts, &QTextToSpeech::stateChanged, this, &Speech::onState);
    }
    if (m_tts->state() == QTextToSpeech::Error) return false;
    m_on = true;
    return true;
}

void Speech::received(unsigned char byte, Transcript::Effect effect) {
    if (!m_on) return;
    add(m_rules.received(byte, effect));
}

void Speech::endReceive() {
    if (!m_on) return;
    if (m_rules.pending())
        m_silence.start();
    else
        m_silence.stop();
}

void Speech::add(const QByteArray& phrase) {
    if (phrase.isEmpty() || !m_on) return;
    const QString text = fromCp1252(phrase);
    emit phraseEnded(text);
    queueUp(m_waiting, text);
    speakNext();
}

void Speech::queueUp(QStringList& waiting, QString text) {
    if (text.size() > kMaxWaiting) {
        text = text.right(kMaxWaiting);
        const qsizetype space = text.indexOf(QLatin1Char(' '));
        if (space >= 0 && space < text.size() - 1) text = text.mid(space + 1);
    }
    waiting << text;
    qsizetype total = 0;
    for (const QString& t : waiting) total += t.size();
    while (total > kMaxWaiting && waiting.size() > 1) {
        total -= waiting.first().size();
        waiting.removeFirst();
    }
}

void Speech::speakNext() {
    if (m_speaking || m_waiting.isEmpty() || !m_tts) return;
    const QString text = m_waiting.takeFirst();
    m_speaking = true;
    m_tts->say(text);
    emit spokenStart(text);
}

void Speech::onState() {
    switch (m_tts->state()) {
        case QTextToSpeech::Ready:
            if (!m_speaking) return;
            m_speaking = false;
            if (m_waiting.isEmpty())
                emit allSpoken();
            else
                speakNext();
            break;
        case QTextToSpeech::Error: {
            const QString reason = m_tts->errorString();
            m_speaking = false;
            setOn(false);
            emit failed(reason);
            break;
        }
        default:
            break;
    }
}

}  // namespace talvix::viewer
