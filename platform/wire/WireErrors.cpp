/*
 * Names the wire failure class of an exception, and rethrows a new one of the same class with
 * another message, by trying dynamic_cast from the specific classes down to the general ones.
 */
#include "WireErrors.h"

QString ErrorClassName(const std::exception& e)
{
    if (dynamic_cast<const ESocketError*>(&e))
        return QStringLiteral("ESocketError");
    if (dynamic_cast<const EConnClosedGracefully*>(&e))
        return QStringLiteral("EConnClosedGracefully");
    if (dynamic_cast<const EServerError*>(&e))
        return QStringLiteral("EServerError");
    if (dynamic_cast<const EConvertError*>(&e))
        return QStringLiteral("EConvertError");
    if (dynamic_cast<const EDatabaseError*>(&e))
        return QStringLiteral("EDatabaseError");
    // Exception is tried last because the classes shown here derive from it; trying it first would
    // name each of them "Exception".
    if (dynamic_cast<const Exception*>(&e))
        return QStringLiteral("Exception");
    return QStringLiteral("std::exception");
}

void ThrowWithMessage(const std::exception& e, const QString& message)
{
    if (dynamic_cast<const ESocketError*>(&e))
        throw ESocketError(message);
    if (dynamic_cast<const EConnClosedGracefully*>(&e))
        throw EConnClosedGracefully(message);
    // The rethrown EServerError keeps the class the server reported, beside the new message.
    if (auto* s = dynamic_cast<const EServerError*>(&e))
        throw EServerError(message, s->ServerClass());
    if (dynamic_cast<const EConvertError*>(&e))
        throw EConvertError(message);
    if (dynamic_cast<const EDatabaseError*>(&e))
        throw EDatabaseError(message);
    // Anything else that is not matched, including Exception itself and a plain std::exception, is
    // rethrown as Exception.
    throw Exception(message);
}
