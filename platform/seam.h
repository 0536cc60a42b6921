#pragma once
// One replaceable implementation of an interface: the real one, unless a test installed its own.
// Tests keep ownership of what they install and restore the real one with nullptr.

namespace platform
{
template <typename Interface> class Seam
{
public:
    // constexpr, so the seam is ready before any other static initialisation asks for it.
    constexpr explicit Seam(Interface& real) : m_real(real), m_current(&real) {}
    Interface& Get() const { return *m_current; }
    void Set(Interface* replacement) { m_current = replacement ? replacement : &m_real; }

private:
    Interface& m_real;
    Interface* m_current;
};
} // namespace platform
