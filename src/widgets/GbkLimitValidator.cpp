/*
 * Measures the whole text in GBK bytes; exactly m_maxBytes still passes.
 */
#include "widgets/GbkLimitValidator.h"

#include "platform/TextCodec.h"

QValidator::State GbkLimitValidator::validate(QString& input, int&) const
{
    return GbkLength(input) <= m_maxBytes ? Acceptable : Invalid;
}
