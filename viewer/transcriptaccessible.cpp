// What a screen reader sees of the transcript: a read-only multi-line text with the accessible
// text interface, the reader's selection included.
#include "transcriptaccessible.h"

#include <QAccessibleWidget>

#include "transcriptview.h"

namespace talvix {
namespace {

// Presents a TranscriptView to assistive technology with the editable-text role, while its state
// reports it as read-only and not editable; every text query is answered by forwarding to the
// view.
class TranscriptAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TranscriptAccessible(TranscriptView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    TranscriptView* view() const { return static_cast<TranscriptView*>(widget()); }

    // The text interface is this same object, so text queries reach the overrides below; any other
    // interface type is left to the base class.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.editable = false;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return view()->text();
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface: one selection at most, the reader's.
    void selection(int index, int* start, int* end) const override {
        // Only index 0 with a non-empty range reports a selection: a range (3, 7) gives start 3
        // and end 7, while index 1 or an empty range gives 0 and 0.
        const auto [first, last] = view()->selection().range();
        const bool has = index == 0 && first < last;
        *start = has ? int(first) : 0;
        *end = has ? int(last) : 0;
    }
    int selectionCount() const override { return view()->selection().isEmpty() ? 0 : 1; }
    void addSelection(int start, int end) override { view()->select(start, end); }
    // Removing the selection collapses it by selecting the empty range (0, 0).
    void removeSelection(int index) override {
        if (index == 0) view()->select(0, 0);
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) view()->select(start, end);
    }
    int cursorPosition() const override { return int(view()->cursorPosition()); }
    // The caret always sits after the last character, so a request to move it is ignored.
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return view()->text(start, end); }
    int characterCount() const override { return int(view()->transcript().size()); }
    // The view gives viewport coordinates, which are mapped to global screen coordinates; a null
    // rectangle, returned for an offset outside the text, is passed on unmapped.
    QRect characterRect(int offset) const override {
        const QRect r = view()->characterRect(offset);
        if (r.isNull()) return r;
        return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    // The inverse of characterRect(): a global point is mapped into the viewport, and offsetAt()
    // then clamps it to a line's offsets.
    int offsetAtPoint(const QPoint& point) const override {
        return int(view()->offsetAt(view()->viewport()->mapFromGlobal(point)));
    }
    // Only the start offset is used, and the view scrolls only when that offset's line is not
    // already visible.
    void scrollToSubstring(int start, int) override { view()->scrollToOffset(start); }
    // One run with no attributes covers the whole text, whatever offset is asked about.
    QString attributes(int offset, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        (void)offset;
        return QString();
    }
};

// Any other class name returns nullptr, which leaves that object to the other factories.
QAccessibleInterface* transcriptAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("talvix::TranscriptView") && object && object->isWidgetType())
        return new TranscriptAccessible(static_cast<TranscriptView*>(object));
    return nullptr;
}

}  // namespace

// Every view's constructor calls this, and the static flag makes sure the factory is installed
// just once.
void installTranscriptAccessibility() {
    static bool installed = false;
    if (installed) return;
    QAccessible::installFactory(transcriptAccessibleFactory);
    installed = true;
}

}  // namespace talvix
