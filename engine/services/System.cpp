/*
 * Routes message boxes, yes/no questions and URL openings from the game to handlers the host
 * installs, and keeps a timed record of each call. All functions work on one shared state, so
 * handlers and the time source must be set before the calls they should affect. A message box is
 * recorded and logged before its handler runs, while a question or URL is recorded afterwards
 * because its record holds the result.
 */
#include "engine/services/System.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/base/Log.h"

namespace zv {

namespace {

struct SystemState {
    RecordWindow<System::MessageRecord> messages;
    std::vector<System::QuestionRecord> questions;
    std::vector<System::URLRecord> urls;
    System::MessageBoxHandler messageBox;
    System::ConfirmHandler confirm;
    System::OpenURLHandler openURL;
    std::function<double()> now;
    bool defaultAnswer = false;
};

// Built on the first call, so it does not depend on the order in which other statics are
// initialised.
SystemState& state() {
    static SystemState s;
    return s;
}

double now() {
    auto& s = state();
    return s.now ? s.now() : 0.0;
}

// Control characters of a URL or message are shown escaped so one call stays one log line.
std::string printable(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Without the unsigned cast, UTF-8 bytes from 0x80 up could be negative where char is
        // signed, and would be escaped as controls. A newline becomes the four characters \x0a.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", u);
            out += esc;
        } else {
            out += c;
        }
    }
    return out;
}

void logLine(const char* what, const std::string& text) {
    ZV_LOG_INFO("system: %s: %s", what, printable(text).c_str());
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

void System::showMessageBox(const std::string& title, const std::string& text) {
    auto& s = state();
    s.messages.push({now(), title, text});
    logLine("message box", title + " / " + text);
    if (s.messageBox) s.messageBox(title, text);
}

bool System::confirm(const std::string& title, const std::string& text) {
    auto& s = state();
    // The default answer counts only when no handler is installed.
    bool answer = s.confirm ? s.confirm(title, text) : s.defaultAnswer;
    s.questions.push_back({now(), title, text, answer});
    logLine("question", title + " / " + text + (answer ? " -> yes" : " -> no"));
    return answer;
}

bool System::isAllowedURL(const std::string& url) {
    if (url.empty() || url.size() > 4096) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;  // spaces, controls: encode them first
    }
    // The prefix is 7 characters long, so a bare "mailto:" is refused.
    if (startsWithNoCase(url, "mailto:")) return url.size() > 7;
    size_t hostStart = 0;
    if (startsWithNoCase(url, "https://")) hostStart = 8;
    else if (startsWithNoCase(url, "http://")) hostStart = 7;
    else return false;
    return hostStart < url.size() && url[hostStart] != '/';
}

bool System::openURL(const std::string& url) {
    auto& s = state();
    bool accepted = false;
    if (!isAllowedURL(url)) {
        logLine("refused URL (only http, https and mailto are opened)", url);
    } else if (s.openURL) {
        accepted = s.openURL(url);
        if (!accepted) logLine("could not open URL", url);
    } else {
        logLine("open URL", url);
        accepted = true;
    }
    // Refused and failed URLs are recorded too, with accepted false.
    s.urls.push_back({now(), url, accepted});
    return accepted;
}

const std::deque<System::MessageRecord>& System::getMessages() { return state().messages.records(); }
unsigned long long System::droppedMessages() { return state().messages.dropped(); }
const std::vector<System::QuestionRecord>& System::getQuestions() { return state().questions; }
const std::vector<System::URLRecord>& System::getOpenedURLs() { return state().urls; }

void System::setMessageBoxHandler(MessageBoxHandler handler) { state().messageBox = std::move(handler); }
void System::setConfirmHandler(ConfirmHandler handler) { state().confirm = std::move(handler); }
void System::setOpenURLHandler(OpenURLHandler handler) { state().openURL = std::move(handler); }
void System::setDefaultConfirmAnswer(bool yes) { state().defaultAnswer = yes; }
void System::setTimeSource(std::function<double()> source) { state().now = std::move(source); }

// Handlers, the default answer and the time source stay in place.
void System::clearRecords() {
    auto& s = state();
    s.messages.clear();
    s.questions.clear();
    s.urls.clear();
}

// Also returns the default answer to false and record times to 0.
void System::reset() { state() = SystemState{}; }

}  // namespace zv
