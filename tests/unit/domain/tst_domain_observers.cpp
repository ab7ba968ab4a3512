/*
 * Tests the observer mechanism of the base entity class and by-name property access. Observers
 * attach to one subject at a time, are updated in attachment order and filter notifications by an
 * exact, case-sensitive property name, with an empty name matching all; whichever side is
 * destroyed first, the other drops its reference. It also checks by-name property access and the
 * tag fields copied by TClassePai::Assign.
 */
#include "ClassePai.h"
#include "ERP.ClasseBase.h"
#include "ERP.CorDeItem.h"
#include "ERP.PCP.CicloDeProducao.h"
#include "ERP.VariacaoDeItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Appends its id to a shared log on each Update so tests can check which observers ran and in
// which order; with a null log it only counts.
class RecordingObserver : public TObserver
{
public:
    RecordingObserver(QString id, const QString& property, QStringList* log)
        : TObserver(property), m_id(std::move(id)), m_log(log)
    {
    }
    void Update() override
    {
        ++updates;
        if (m_log)
            m_log->append(m_id);
    }
    int updates = 0;

private:
    QString m_id;
    QStringList* m_log;
};

TEST(ClasseBase, NotifyMatchesByNameInListOrder)
{
    struct Case
    {
        QString notified;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"", {"todos", "codigo", "descricao", "minusculo"}},
        {"Codigo", {"todos", "codigo"}},
        {"Descricao", {"todos", "descricao"}},
        {"codigo", {"todos", "minusculo"}},
        {"CODIGO", {"todos"}},
        {"Outra", {"todos"}},
    };
    TCentroDeTrabalho subject;
    QStringList log;
    RecordingObserver todos("todos", "", &log), codigo("codigo", "Codigo", &log),
        descricao("descricao", "Descricao", &log), minusculo("minusculo", "codigo", &log);
    for (TObserver* o : std::initializer_list<TObserver*>{&todos, &codigo, &descricao, &minusculo})
        subject.Attach(o);

    for (const Case& c : cases) {
        log.clear();
        subject.Notify(c.notified);
        EXPECT_EQ(log, c.expected) << c.notified.toStdString();
    }
}

TEST(ClasseBase, AttachTwiceIsRefusedAndKeepsOneEntry)
{
    TLote subject;
    RecordingObserver observer("o", "", nullptr);
    subject.Attach(&observer);
    try {
        // The duplicate throws, and the first registration stays as the only entry.
        subject.Attach(&observer);
        FAIL() << "second Attach accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QString("Não é possivel anexar o mesmo \"Observer\" mais de uma vez em um objeto"));
    }
    EXPECT_EQ(subject.ObserverCount(), 1);
    subject.Notify("");
    EXPECT_EQ(observer.updates, 1);

    // Detach also clears the observer's Subject, and a second Detach is ignored.
    subject.Detach(&observer);
    EXPECT_EQ(observer.Subject(), nullptr);
    EXPECT_EQ(subject.ObserverCount(), 0);
    subject.Detach(&observer); // not in the list: nothing happens
    subject.Notify("");
    EXPECT_EQ(observer.updates, 1);
}

TEST(ClasseBase, EitherSideMayGoFirstWithoutDanglingReferences)
{
    {
        auto subject = std::make_unique<TLote>();
        auto observer = std::make_unique<RecordingObserver>("o", "Codigo", nullptr);
        subject->Attach(observer.get());
        // The observer's destructor removes it from the subject, so SetCodigo's notification finds
        // no stale entry.
        observer.reset();
        EXPECT_EQ(subject->ObserverCount(), 0);
        subject->SetCodigo(3);
    }
    {
        auto subject = std::make_unique<TLote>();
        auto observer = std::make_unique<RecordingObserver>("o", "Codigo", nullptr);
        subject->Attach(observer.get());
        // The subject's destructor clears the back reference of every attached observer.
        subject.reset();
        EXPECT_EQ(observer->Subject(), nullptr);
    }
    {
        // Attaching to a second subject leaves the first one.
        TLote first, second;
        RecordingObserver observer("o", "", nullptr);
        first.Attach(&observer);
        second.Attach(&observer);
        EXPECT_EQ(first.ObserverCount(), 0);
        EXPECT_EQ(observer.Subject(), &second);
    }
}

TEST(ClasseBase, ObserverLeavingDuringNotifyIsNotUpdated)
{
    TLote subject;
    RecordingObserver second("second", "", nullptr);
    struct Detacher : TObserver
    {
        TObserver* other = nullptr;
        // Detaches the next observer from inside Update; the subject's notification loop must skip
        // it rather than call it.
        void Update() override { Subject()->Detach(other); }
    } first;
    first.other = &second;
    subject.Attach(&first);
    subject.Attach(&second);
    subject.Notify("");
    EXPECT_EQ(second.updates, 0);
}

TEST(ClasseBase, ValueLikeEntitiesRefuseObservers)
{
    TVariacaoDeItem variacao;
    TCorDeItem cor;
    RecordingObserver observer("o", "", nullptr);
    // These entity types throw on Attach and leave the observer unattached.
    EXPECT_THROW(variacao.Attach(&observer), Exception);
    EXPECT_THROW(cor.Attach(&observer), Exception);
    EXPECT_EQ(observer.Subject(), nullptr);
}

TEST(ClasseBase, PropertiesByNameAreCaseSensitive)
{
    TCicloProdutivo ciclo;
    ciclo.SetPropValue("Sequencial", Variant(12));
    EXPECT_EQ(ciclo.Sequencial(), 12);
    EXPECT_EQ(ciclo.GetPropValue("Sequencial").ToInt(), 12);
    ciclo.SetPropValue("DataDeExecucao", Variant(TDateTime(45000.5)));
    EXPECT_EQ(double(ciclo.DataDeExecucao()), 45000.0);
    EXPECT_THROW((void)ciclo.GetPropValue("sequencial"), Exception);
    EXPECT_THROW(ciclo.SetPropValue("Lote", Variant(1)), Exception); // objects are read-only by name

    // Object properties cannot be set by name, but their info still returns the nested instance
    // itself.
    const TPropertyInfo& info = ciclo.PropertyInfo("Lote");
    EXPECT_EQ(info.Kind, TPropertyKind::Object);
    EXPECT_EQ(info.GetObject(ciclo), ciclo.Lote());

    TOrdemDeProducao ordem;
    EXPECT_EQ(ordem.PropertyInfo("PrevisaoFinal").Kind, TPropertyKind::DateTime);
    EXPECT_EQ(ordem.Properties().Find("Previsaofinal"), nullptr);
}

class Perfil : public TClassePai
{
public:
    // GetInstancia is the factory returning a blank object of the same concrete type.
    std::unique_ptr<TClassePai> GetInstancia() const override { return std::make_unique<Perfil>(); }
};

TEST(ClassePai, AssignCopiesTheTagsFromTheSource)
{
    QObject tagged;
    Perfil source;
    source.TagInteiro = 4;
    source.TagReal = 1.5f;
    source.TagTexto = "x";
    source.TagObjeto = &tagged;
    auto target = source.GetInstancia();
    ASSERT_NE(dynamic_cast<Perfil*>(target.get()), nullptr);
    EXPECT_EQ(target->TagInteiro, 0);
    // Assign copies all four tags; the object tag keeps pointing at the same QObject rather than a
    // copy of it.
    target->Assign(source);
    EXPECT_EQ(target->TagInteiro, 4);
    EXPECT_EQ(target->TagReal, 1.5f);
    EXPECT_EQ(target->TagTexto, QString("x"));
    EXPECT_EQ(target->TagObjeto.data(), &tagged);
}

} // namespace
