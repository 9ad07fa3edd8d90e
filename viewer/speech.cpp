/*
 * Speaks transcript phrases in order without blocking the display. Speech stays on the GUI thread:
 * bytes go from received() through PhraseRules, and each finished phrase is trimmed into m_waiting
 * by queueUp(). speakNext() hands one phrase at a time to SpeechEngine. That engine lives on a
 * worker thread around QTextToSpeech and answers through started, spoken and error signals
 * delivered on the event loop. m_speaking keeps at most one phrase with the engine, and
 * m_engineReady holds phrases until start succeeds. The silence timer closes an open phrase after
 * a pause.
 */
#include "speech.h"

#include <QTextToSpeech>
#include <QThread>

#include "text8bit.h"

namespace talvix::viewer {

// The engine's side, on its own thread: it starts the engine, speaks what it is given and says
// when a phrase is done.
class SpeechEngine : public QObject {
    Q_OBJECT
public:
    // Runs on the engine thread, so the QTextToSpeech is created there and owned by this object. A
    // return to Ready is taken as the end of a phrase.
    void start(const QString& name) {
        m_tts = new QTextToSpeech(name, this);
        connect(m_tts, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State s) {
            if (s == QTextToSpeech::Ready) emit spoken();
            if (s == QTextToSpeech::Error) emit error(m_tts->errorString());
        });
        const bool ok = m_tts->state() != QTextToSpeech::Error;
        emit started(ok, ok ? QString() : m_tts->errorString());
    }
    // Takes the exact locale if offered, otherwise the first voice of the same language. If
    // neither exists, the engine's locale is left unchanged.
    void setLocale(const QLocale& wanted) {
        if (!m_tts) return;
        const QList<QLocale> locales = m_tts->availableLocales();
        if (locales.contains(wanted)) {
            m_tts->setLocale(wanted);
            return;
        }
        for (const QLocale& l : locales) {
            if (l.language() == wanted.language()) {
                m_tts->setLocale(l);
                return;
            }
        }
    }
    void say(const QString& text) {
        if (m_tts) m_tts->say(text);
    }
    void stop() {
        if (m_tts) m_tts->stop();
    }

signals:
    void started(bool ok, const QString& error);
    void spoken();
    void error(const QString& error);

private:
    QTextToSpeech* m_tts = nullptr;
};

Speech::Speech(QObject* parent) : QObject(parent) {
    m_silence.setSingleShot(true);
    m_silence.setInterval(kSilenceMs);
    connect(&m_silence, &QTimer::timeout, this, [this] { add(m_rules.silence()); });
}

Speech::~Speech() {
    // quit() ends the thread's loop, and the finished connection deletes the engine there. wait()
    // keeps this object alive until that is done.
    if (!m_thread) return;
    // The engine is deleted on its thread as the thread ends (an engine still starting is
    // waited for).
    m_thread->quit();
    m_thread->wait();
}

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
        // A stop is sent only while a phrase is out, so an idle engine gets no call.
        if (m_engine && m_speaking) QMetaObject::invokeMethod(m_engine, &SpeechEngine::stop);
        m_speaking = false;
        return true;
    }
    if (!m_engine) {
        const QString name = engineName();
        // No usable engine: speech stays off and the caller learns it from false.
        if (name.isEmpty()) return false;
        m_thread = new QThread(this);
        m_thread->setObjectName(QStringLiteral("speech"));
        m_engine = new SpeechEngine;
        m_engine->moveToThread(m_thread);
        connect(m_thread, &QThread::finished, m_engine, &QObject::deleteLater);
        connect(m_engine, &SpeechEngine::started, this, &Speech::onStarted);
        connect(m_engine, &SpeechEngine::spoken, this, &Speech::onSpoken);
        connect(m_engine, &SpeechEngine::error, this, &Speech::onError);
        m_thread->start();
        // The lambda is queued to the engine's thread, so start() and its possibly slow setup run
        // there.
        QMetaObject::invokeMethod(m_engine, [e = m_engine, name] { e->start(name); });
        // Runs after m_engine is set, so the locale is forwarded and recorded in m_askedLocale.
        setLocale(m_locale);
    }
    m_on = true;
    return true;
}

void Speech::setLocale(const QLocale& locale) {
    m_locale = locale;
    if (!m_engine) return;
    m_askedLocale = locale;
    QMetaObject::invokeMethod(m_engine, [e = m_engine, locale] { e->setLocale(locale); });
}

void Speech::received(unsigned char byte, Transcript::Effect effect) {
    if (!m_on) return;
    add(m_rules.received(byte, effect));
}

void Speech::endReceive() {
    if (!m_on) return;
    // Restarted after each batch, so the pause is counted from the last bytes received.
    if (m_rules.pending())
        m_silence.start();
    else
        m_silence.stop();
}

void Speech::add(const QByteArray& phrase) {
    if (phrase.isEmpty() || !m_on) return;
    const QString text = fromCp1252(phrase);
    queueUp(m_waiting, text);
    speakNext();
}

void Speech::queueUp(QStringList& waiting, QString text) {
    // With the 200 limit, a 250-character phrase keeps its last 200 characters, then drops up to
    // the first space so it starts on a word. The space must not be the last character, or nothing
    // would remain.
    if (text.size() > kMaxWaiting) {
        text = text.right(kMaxWaiting);
        const qsizetype space = text.indexOf(QLatin1Char(' '));
        if (space >= 0 && space < text.size() - 1) text = text.mid(space + 1);
    }
    waiting << text;
    qsizetype total = 0;
    for (const QString& t : waiting) total += t.size();
    // The newest phrase is never dropped. Example: 120 waiting plus a new 90 is 210, so the 120
    // goes.
    while (total > kMaxWaiting && waiting.size() > 1) {
        total -= waiting.first().size();
        waiting.removeFirst();
    }
}

void Speech::speakNext() {
    if (m_speaking || m_waiting.isEmpty() || !m_engineReady) return;
    const QString text = m_waiting.takeFirst();
    m_speaking = true;
    QMetaObject::invokeMethod(m_engine, [e = m_engine, text] { e->say(text); });
}

void Speech::onStarted(bool ok, const QString& error) {
    if (!ok) {
        onError(error);
        return;
    }
    m_engineReady = true;
    emit ready();
    speakNext();
}

void Speech::onSpoken() {
    // Ignores a Ready state not tied to a phrase, such as one after start or stop.
    if (!m_speaking) return;
    m_speaking = false;
    if (m_waiting.isEmpty())
        emit allSpoken();
    else
        speakNext();
}

void Speech::onError(const QString& error) {
    // Cleared before setOn(false), so no stop is sent to the engine that failed. setOn(false) also
    // empties the queue.
    m_speaking = false;
    setOn(false);
    emit failed(error);
}

}  // namespace talvix::viewer

#include "speech.moc"
