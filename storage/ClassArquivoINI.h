#pragma once

#include "DateTime.h"
#include "Variant.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// Typed access to the program's settings file. All operations are class-level and share one open
// file: an operation reuses the file a caller opened with Abrir and closes only what it opened.
// Every write is on disk when the operation returns.
class TArquivoINI
{
public:
    TArquivoINI() = delete;

    [[nodiscard]] static QString ArquivoIni(const QString& sLocal = {}, const QString& sArquivo = {});
    // True when this call opened the file; the caller then owes a Fechar.
    static bool Abrir(const QString& sLocal = {}, const QString& sArquivo = {});
    static void Fechar();
    // Path of the file currently open, or empty.
    [[nodiscard]] static QString ArquivoAberto();

    static bool Ler_Secao(const QString& sSecao, QStringList& SL, const QString& sLocal = {},
                          const QString& sArquivo = {});
    [[nodiscard]] static QString Ler(const QString& sSecao, const QString& sIdentificacao,
                                     const QString& ValorDefault = {}, const QString& sLocal = {},
                                     const QString& sArquivo = {});
    [[nodiscard]] static int Ler_Integer(const QString& sSecao, const QString& sIdentificacao, int ValorDefault,
                                         const QString& sLocal = {}, const QString& sArquivo = {});
    [[nodiscard]] static double Ler_Float(const QString& sSecao, const QString& sIdentificacao,
                                          double ValorDefault, const QString& sLocal = {},
                                          const QString& sArquivo = {});
    [[nodiscard]] static bool Ler_Boolean(const QString& sSecao, const QString& sIdentificacao, bool ValorDefault,
                                          const QString& sLocal = {}, const QString& sArquivo = {});
    [[nodiscard]] static TDateTime Ler_Date(const QString& sSecao, const QString& sIdentificacao,
                                            TDateTime ValorDefault, const QString& sLocal = {},
                                            const QString& sArquivo = {});
    [[nodiscard]] static TDateTime Ler_DateTime(const QString& sSecao, const QString& sIdentificacao,
                                                TDateTime ValorDefault, const QString& sLocal = {},
                                                const QString& sArquivo = {});
    [[nodiscard]] static TDateTime Ler_Time(const QString& sSecao, const QString& sIdentificacao,
                                            TDateTime ValorDefault, const QString& sLocal = {},
                                            const QString& sArquivo = {});
    [[nodiscard]] static QString Ler_Memo(const QString& sSecao, const QString& sIdentificacao);

    static bool Gravar(const QString& sSecao, const QString& sIdentificacao, const QString& ValorConteudo,
                       const QString& sLocal = {}, const QString& sArquivo = {});
    // Keeps a text literal from being taken as a Boolean.
    static bool Gravar(const QString& sSecao, const QString& sIdentificacao, const char* ValorConteudo,
                       const QString& sLocal = {}, const QString& sArquivo = {});
    static bool Gravar(const QString& sSecao, const QString& sIdentificacao, int ValorConteudo,
                       const QString& sLocal = {}, const QString& sArquivo = {});
    static bool Gravar(const QString& sSecao, const QString& sIdentificacao, int64_t ValorConteudo,
                       const QString& sLocal = {}, const QString& sArquivo = {});
    static bool Gravar(const QString& sSecao, const QString& sIdentificacao, long long ValorConteudo,
                       const QString& sLocal = {}, const QString& sArquivo = {});
    static bool Gravar(const QString& sSecao, const QString& sIdentificacao, double ValorConteudo,
                       const QString& sLocal = {}, const QString& sArquivo = {});
    static bool Gravar(const QString& sSecao, const QString& sIdentificacao, bool ValorConteudo,
                       const QString& sLocal = {}, const QString& sArquivo = {});
    // Date-time in the local short date and time format.
    static bool Gravar(const QString& sSecao, const QString& sIdentificacao, TDateTime ValorConteudo,
                       const QString& sLocal = {}, const QString& sArquivo = {});
    static bool Gravar_Date(const QString& sSecao, const QString& sIdentificacao, TDateTime ValorConteudo,
                            const QString& sLocal = {}, const QString& sArquivo = {});
    static bool Gravar_Time(const QString& sSecao, const QString& sIdentificacao, TDateTime ValorConteudo,
                            const QString& sLocal = {}, const QString& sArquivo = {});
    // Lines under one key: key = count, key0, key1... = each line.
    static bool Gravar(const QString& sSecao, const QString& sIdentificacao, const QStringList& ValorConteudo,
                       const QString& sLocal = {}, const QString& sArquivo = {});
    // Triples written in order; each value is stored by its own type.
    static bool Gravar(const QStringList& sSecao, const QStringList& sIdentificacao,
                       const TVariantArray& ValorConteudo, const QString& sLocal = {},
                       const QString& sArquivo = {});
    // A whole section from name=value lines; keys of the section missing from the list are deleted.
    static bool Gravar(const QString& sSecao, const QStringList& ValorConteudo, const QString& sLocal = {},
                       const QString& sArquivo = {});
};
