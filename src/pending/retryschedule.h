#pragma once

// The wait before the next attempt to send kept presses: 30 s, doubling after every attempt that found
// no server, up to 5 min.
class RetrySchedule
{
public:
    static constexpr int FirstMs = 30000;
    static constexpr int LongestMs = 300000;

    // The wait before the next attempt; each call doubles the one after it.
    int next()
    {
        const int wait = m_wait;
        m_wait = m_wait >= LongestMs / 2 ? LongestMs : m_wait * 2;
        return wait;
    }
    // The server answered: the next failure starts from the first wait again.
    void reset() { m_wait = FirstMs; }

private:
    int m_wait = FirstMs;
};
