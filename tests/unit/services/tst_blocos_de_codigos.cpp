// Keys reserved in blocks are kept per company: the server stores a new row only under a key reserved
// in the session's company, so a device that signs in to another company takes blocks of its own there.
#include <ServidorCiclo.h>

#include <gtest/gtest.h>

namespace {

// A server whose sequence starts at 1000 and moves by each block asked for.
class TServidorDeBlocos : public TServidorCicloRemoto
{
public:
    int Empresa = 1;
    int Reservas = 0;
    void VerificarConexao() override {}
    Variant ExecuteScalar(const QString&) override { return Variant::Null(); }
    Variant ExecuteReader(const QString&) override { return Variant::Null(); }
    Variant ExecuteMethods(const QString& metodo, const TVariantArray& p) override
    {
        EXPECT_EQ(metodo, "TSMConexao.ProximoCodigoAcrescimo");
        ++Reservas;
        m_sequencia += p[2].ToInt();
        return Variant(m_sequencia);
    }
    int32_t EmpresaAtual() override { return Empresa; }
    int32_t StatusInativo() override { return 2; }

private:
    int64_t m_sequencia = 1000;
};

TEST(BlocosDeCodigos, EachCompanyHandsOutOnlyKeysReservedWhileInIt)
{
    TServidorDeBlocos s;
    EXPECT_EQ(s.ProximoCodigo("pcp_apontamento"), 1001);
    EXPECT_EQ(s.ProximoCodigo("PCP_APONTAMENTO"), 1002);
    s.Empresa = 2;
    EXPECT_EQ(s.ProximoCodigo("PCP_APONTAMENTO"), 1051); // a block of its own
    EXPECT_EQ(s.Reservas, 2);
    s.Empresa = 1;
    EXPECT_EQ(s.ProximoCodigo("PCP_APONTAMENTO"), 1003); // the first company's block goes on
    EXPECT_EQ(s.Reservas, 2);
}

} // namespace
