#pragma once
// Holds an edit's text to a number of GBK bytes (a Chinese character counts two): input that
// would pass the limit is not taken.
#include <QValidator>

class GbkLimitValidator : public QValidator {
public:
    GbkLimitValidator(int maxBytes, QObject* parent) : QValidator(parent), m_maxBytes(maxBytes) {}
    State validate(QString& input, int& pos) const override;

private:
    int m_maxBytes;
};
