#include "gui/common/SpellChecker.h"

#include "core/common/Prompter.h"
#include "core/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTextStream>
#include <hunspell/hunspell.hxx>

namespace dv {

Q_LOGGING_CATEGORY(lcSpelling, "dv.editing")

namespace {

SpellChecker *g_instance = nullptr;

std::string toDictionary(const QString &word)
{
    // The Debian en_US dictionary is UTF-8 ("SET UTF-8").
    return word.toStdString();
}

} // namespace

SpellChecker::SpellChecker(const QString &affPath, const QString &dicPath, const QString &personalPath)
    : m_personalPath(personalPath)
{
    if (QFileInfo::exists(affPath) && QFileInfo::exists(dicPath))
        m_hunspell =
            std::make_unique<Hunspell>(QFile::encodeName(affPath).constData(), QFile::encodeName(dicPath).constData());
    QFile file(personalPath);
    if (!personalPath.isEmpty() && file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString w = in.readLine().trimmed();
            if (!w.isEmpty()) {
                m_personal.insert(w);
                if (m_hunspell)
                    m_hunspell->add(toDictionary(w));
            }
        }
    }
}

SpellChecker::~SpellChecker() = default;

SpellChecker &SpellChecker::instance()
{
    if (g_instance)
        return *g_instance;
    static SpellChecker program(QStringLiteral("/usr/share/hunspell/en_US.aff"),
                                QStringLiteral("/usr/share/hunspell/en_US.dic"), defaultPersonalPath());
    return program;
}

void SpellChecker::setInstance(SpellChecker *checker) { g_instance = checker; }

QString SpellChecker::defaultPersonalPath()
{
    const QFileInfo settings(SettingsStore::instance().fileName());
    return settings.absolutePath() + QStringLiteral("/Dayvault Pro words.dic");
}

bool SpellChecker::isCorrect(const QString &word) const
{
    if (!m_hunspell || word.isEmpty())
        return true;
    if (m_ignored.contains(word) || m_personal.contains(word))
        return true;
    QString w = word;
    w.replace(QChar(0x2019), QLatin1Char('\''));
    return m_hunspell->spell(toDictionary(w));
}

QStringList SpellChecker::suggestions(const QString &word) const
{
    QStringList result;
    if (!m_hunspell)
        return result;
    for (const std::string &s : m_hunspell->suggest(toDictionary(word)))
        result.append(QString::fromStdString(s));
    return result;
}

void SpellChecker::ignoreAll(const QString &word) { m_ignored.insert(word); }

bool SpellChecker::addWord(const QString &word)
{
    m_lastError.clear();
    if (word.isEmpty())
        return true;
    m_personal.insert(word);
    if (m_hunspell)
        m_hunspell->add(toDictionary(word));
    const auto fail = [this](const QString &why) {
        m_lastError = QStringLiteral("Your word list %1 cannot be written: %2").arg(m_personalPath, why);
        qCWarning(lcSpelling).noquote() << m_lastError;
        return false;
    };
    if (m_personalPath.isEmpty())
        return fail(QStringLiteral("no file is known"));
    QDir().mkpath(QFileInfo(m_personalPath).absolutePath());
    QSaveFile file(m_personalPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return fail(file.errorString());
    QStringList words(m_personal.cbegin(), m_personal.cend());
    words.sort(Qt::CaseInsensitive);
    QTextStream out(&file);
    for (const QString &w : words)
        out << w << '\n';
    out.flush();
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

void SpellChecker::addWordTellingFailure(const QString &word)
{
    if (!addWord(word))
        showError(m_lastError + QStringLiteral("\nThe word is accepted until the program ends."));
}

} // namespace dv
