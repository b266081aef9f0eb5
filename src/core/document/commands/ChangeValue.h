#pragma once

#include "core/document/EditRun.h"
#include "core/document/commands/CommandIds.h"

#include <QUndoCommand>
#include <optional>

// A step that swaps one value of the state: redo writes the value after, undo the value before.
// A subclass reads the value it changes in its constructor and says how to write it. Commands
// with an id merge into one step while they carry the same edit run and change the same thing
// (sameTarget); a step that ends where it began changes nothing and leaves the history.
template <typename T> class ChangeValue : public QUndoCommand {
public:
    void redo() override { write(m_after); }
    void undo() override { write(m_before); }

    int id() const override { return m_id ? int(*m_id) : -1; }

    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const ChangeValue*>(other);
        if (!m_run.mergesWith(next->m_run) || !sameTarget(*next)) return false;
        m_after = next->m_after;
        setObsolete(m_before == m_after);
        return true;
    }

protected:
    ChangeValue(const QString& text, T before, T after, std::optional<CommandId> id = std::nullopt,
                EditRun run = {})
        : QUndoCommand(text), m_id(id), m_run(run), m_before(std::move(before)), m_after(std::move(after)) {
        setObsolete(m_before == m_after);
    }

    virtual void write(const T& value) = 0;
    // Whether next changes the same value as this command; only asked of commands of one id.
    virtual bool sameTarget(const ChangeValue& next) const = 0;

    const T& before() const { return m_before; }
    const T& after() const { return m_after; }

private:
    std::optional<CommandId> m_id;
    EditRun m_run;
    T m_before;
    T m_after;
};
