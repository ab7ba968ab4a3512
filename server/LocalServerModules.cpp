/*
 * Keeps a name-to-class registry of QObject classes and calls their methods by a "Class.Method"
 * text with Variant arguments. RegisterLocalClass stores each class's meta-object under its
 * upper-cased name. InvokeLocalMethod looks the class up under the registry lock, then works
 * outside it. It builds a fresh instance, finds the method by case-insensitive name, converts each
 * argument to the parameter's exact type and invokes it on the calling thread. It maps the return
 * value back to a Variant, and the instance is destroyed when the call ends, even on error.
 */
#include "LocalServerModules.h"

#include "DataPacket.h"

#include <QHash>
#include <QMetaMethod>
#include <QVariant>

#include <array>
#include <memory>
#include <mutex>

namespace {

const QChar DQ = u'"';

// Guards only the hash; a lookup copies the meta-object pointer out, so invocation runs without
// holding it.
std::mutex g_registryMutex;
QHash<QString, const QMetaObject*>& Registry()
{
    // A function-local static is built on first use, so registration from other static
    // initialisers finds it ready.
    static QHash<QString, const QMetaObject*> registry;
    return registry;
}

bool IsIntegerType(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

} // namespace

void RegisterLocalClass(const QMetaObject& classe)
{
    std::lock_guard lock(g_registryMutex);
    // Upper-casing the key makes lookup case-insensitive; registering a second class with the same
    // upper-cased name replaces the first.
    Registry().insert(QString::fromLatin1(classe.className()).toUpper(), &classe);
}

Variant InvokeLocalMethod(const QString& Metodo, const TVariantArray& Parametros_Valor)
{
    // Upper-casing the whole text splits it case-insensitively, e.g. "tsmConexao.DataHora" gives
    // class "TSMCONEXAO" and method "DATAHORA"; text without a dot leaves the method name empty,
    // so the search below finds nothing.
    const QString nome = Metodo.toUpper();
    const qsizetype ponto = nome.indexOf('.');
    const QString nomeClasse = ponto < 0 ? nome : nome.left(ponto);
    const QString nomeMetodo = ponto < 0 ? QString() : nome.mid(ponto + 1);

    const QMetaObject* classe = nullptr;
    {
        std::lock_guard lock(g_registryMutex);
        classe = Registry().value(nomeClasse, nullptr);
    }
    std::unique_ptr<QObject> instancia;
    if (classe)
        instancia.reset(classe->newInstance(Q_ARG(QObject*, nullptr)));
    if (!instancia)
        throw Exception("Falha ao instanciar o DSServerModule " + QString(DQ) + nomeClasse + DQ);

    QMetaMethod metodo;
    // Starting at methodOffset searches only methods the class itself declares, not those of its
    // base classes; among same-named overloads the first declared wins.
    for (int i = classe->methodOffset(); i < classe->methodCount(); ++i) {
        const QMetaMethod m = classe->method(i);
        if (m.methodType() != QMetaMethod::Signal && QString::fromLatin1(m.name()).toUpper() == nomeMetodo) {
            metodo = m;
            break;
        }
    }
    if (!metodo.isValid())
        throw Exception("Método " + QString(DQ) + Metodo + DQ + " não encontrado na classe " + DQ + nomeClasse + DQ);
    // QMetaMethod::invoke takes at most ten arguments, which is why more than ten are refused
    // below.
    if (metodo.parameterCount() != Parametros_Valor.size())
        throw Exception("Numero de parâmetros inválidos para a chamada do metodos " + QString(DQ) + Metodo + DQ +
                        ", esperado " + QString::number(metodo.parameterCount()) + " encontrado " +
                        QString::number(Parametros_Valor.size()));
    if (metodo.parameterCount() > 10)
        throw Exception("Método " + QString(DQ) + Metodo + DQ + " com parâmetros demais.");

    const QMetaType tipoVariant = QMetaType::fromType<Variant>();
    QList<QVariant> argumentos;
    for (int i = 0; i < metodo.parameterCount(); ++i) {
        const QMetaType tipo = metodo.parameterMetaType(i);
        const Variant& v = Parametros_Valor[i];
        const int id = tipo.id();
        QVariant arg;
        // Each kind is first read from the Variant in a broad form (int, string, bool, double) and
        // narrowed to the exact parameter type by the convert below, e.g. a ushort parameter gets
        // ToInt() then a conversion to ushort.
        if (IsIntegerType(id))
            arg = QVariant(v.ToInt());
        else if (id == QMetaType::QString || id == QMetaType::QChar || id == QMetaType::QByteArray)
            arg = QVariant(v.ToString());
        else if (id == QMetaType::Bool)
            arg = QVariant(v.ToBool());
        else if (id == QMetaType::Double || id == QMetaType::Float)
            arg = QVariant(v.ToCurrency().ToDouble());
        else if (tipo == tipoVariant)
            arg = QVariant::fromValue(v);
        else
            throw Exception("Parâmetro " + QString(DQ) + QString::fromLatin1(metodo.parameterNames().value(i)) + DQ +
                            " do método " + DQ + Metodo + DQ + " de tipo não tratado.");
        // The QVariant must hold exactly the parameter's type, because its type name and data
        // pointer are handed to invoke as they are.
        if (tipo != tipoVariant && !arg.convert(tipo))
            throw EConvertError("Parâmetro " + QString(DQ) + QString::fromLatin1(metodo.parameterNames().value(i)) +
                                DQ + " do método " + DQ + Metodo + DQ + " de tipo não tratado.");
        argumentos.append(arg);
    }

    // Unused slots stay default-constructed arguments with no type name, which invoke treats as
    // absent.
    std::array<QGenericArgument, 10> args{};
    for (int i = 0; i < argumentos.size(); ++i)
        args[size_t(i)] = QGenericArgument(argumentos[i].metaType().name(), argumentos[i].constData());

    const QMetaType tipoRetorno = metodo.returnMetaType();
    const int idRetorno = tipoRetorno.id();
    const bool semRetorno = idRetorno == QMetaType::Void || idRetorno == QMetaType::UnknownType;
    // QVariant(tipoRetorno) holds a default value of the return type, giving invoke a buffer of
    // the right type to write into.
    QVariant retorno = semRetorno ? QVariant() : QVariant(tipoRetorno);
    QGenericReturnArgument ret = semRetorno ? QGenericReturnArgument()
                                            : QGenericReturnArgument(tipoRetorno.name(), retorno.data());
    if (!metodo.invoke(instancia.get(), Qt::DirectConnection, ret, args[0], args[1], args[2], args[3], args[4],
                       args[5], args[6], args[7], args[8], args[9]))
        throw Exception("Falha ao executar o método " + QString(DQ) + Metodo + DQ);

    if (semRetorno)
        return Variant();
    // 64-bit results are taken first, since IsIntegerType also covers them and would narrow them
    // to int.
    if (idRetorno == QMetaType::LongLong || idRetorno == QMetaType::ULongLong)
        return Variant(int64_t(retorno.toLongLong()));
    if (IsIntegerType(idRetorno))
        return Variant(retorno.toInt());
    if (idRetorno == QMetaType::QString)
        return Variant(retorno.toString());
    if (idRetorno == QMetaType::Bool)
        return Variant(retorno.toBool());
    if (idRetorno == QMetaType::Double || idRetorno == QMetaType::Float)
        return Variant(retorno.toDouble());
    if (tipoRetorno == tipoVariant)
        return retorno.value<Variant>();
    throw Exception("Retorno do método " + QString(DQ) + Metodo + DQ + " de tipo não tratado.");
}

int PacketRowCount(const Variant& pacote)
{
    // A variant with no packet, or one that is not a TDataPacket, gives a null pointer and so 0
    // rows.
    if (auto p = std::dynamic_pointer_cast<const TDataPacket>(pacote.ToPacket()))
        return p->RowCount();
    return 0;
}
