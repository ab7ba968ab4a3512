'use strict';
// The supervisor's board: the live floor ("Agora") and the shift report. Every figure comes from the
// server's JSON; this file only lays it out, in pt-BR.
(function () {
  const ATUALIZAR_MS = 2000;     // how often the floor is asked for
  const DESATUALIZADO_MS = 10000; // no answer for this long: the data is shown as stale
  const TURNOS = { '1': ['06:00', '14:00', 0], '2': ['14:00', '22:00', 0], '3': ['22:00', '06:00', 1], 'dia': ['00:00', '00:00', 1] };
  const ESTADOS = { produzindo: 'Produzindo', interrompido: 'Interrompido', ajuste: 'Em ajuste', ocioso: 'Ocioso' };

  const $ = (id) => document.getElementById(id);
  let sessao = null;
  let timerAgora = null;
  let timerRelogio = null;
  let ultimaResposta = 0;   // Date.now() of the last good answer
  let ultimoAgora = null;   // that answer
  let relatorio = null;
  const graficos = {};

  // ---- pt-BR formats (the same as the server's CSV) ----
  function num(v, casas) {
    if (v === null || v === undefined || !isFinite(v)) return '--';
    let texto = Math.abs(v).toFixed(casas);
    if (Number(texto) === 0) v = 0;
    const partes = texto.split('.');
    const inteiro = partes[0].replace(/\B(?=(\d{3})+(?!\d))/g, '.');
    return (v < 0 ? '-' : '') + inteiro + (partes[1] ? ',' + partes[1] : '');
  }
  function pct(r) { return r === null || r === undefined ? '--' : num(r * 100, 1) + ' %'; }
  function hms(segundos) {
    const total = Math.round(Math.abs(segundos));
    const h = Math.floor(total / 3600), m = Math.floor(total / 60) % 60, s = total % 60;
    const dois = (x) => String(x).padStart(2, '0');
    return (segundos < 0 && total > 0 ? '-' : '') + dois(h) + ':' + dois(m) + ':' + dois(s);
  }
  function dataHora(iso) { // "2026-01-05T07:00:00" -> "05/01/2026 07:00"
    if (!iso) return '';
    return iso.slice(8, 10) + '/' + iso.slice(5, 7) + '/' + iso.slice(0, 4) + ' ' + iso.slice(11, 16);
  }

  // ---- DOM helpers: text only, never markup from data ----
  function el(tag, attrs, ...filhos) {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(attrs || {})) {
      if (k === 'class') e.className = v; else if (k === 'text') e.textContent = v; else e.setAttribute(k, v);
    }
    for (const f of filhos) if (f !== null && f !== undefined) e.append(f);
    return e;
  }
  function tabela(id, cabecalho, linhas) {
    const t = $(id);
    t.replaceChildren();
    const thead = el('thead', {}, el('tr', {}, ...cabecalho.map(([texto, n]) => el('th', { class: n ? 'n' : '', scope: 'col', text: texto }))));
    const tbody = el('tbody');
    for (const linha of linhas) {
      const tr = el('tr', { class: linha.classe || '' });
      linha.celulas.forEach((c, i) => {
        const td = el('td', { class: cabecalho[i] && cabecalho[i][1] ? 'n' : '' });
        if (c instanceof Node) td.append(c); else td.textContent = c;
        tr.append(td);
      });
      tbody.append(tr);
    }
    if (!linhas.length) tbody.append(el('tr', {}, el('td', { colspan: String(cabecalho.length), text: 'Nada no período.' })));
    t.append(thead, tbody);
  }

  async function api(caminho, opcoes) {
    const r = await fetch('api/' + caminho, Object.assign({ credentials: 'same-origin', cache: 'no-store' }, opcoes || {}));
    let corpo = null;
    try { corpo = await r.json(); } catch (e) { corpo = null; }
    return { status: r.status, corpo: corpo };
  }

  function mostrar(secao) {
    for (const id of ['carregando', 'entrada', 'recusa', 'agora', 'relatorio', 'ciclo']) $(id).hidden = id !== secao;
    $('topo').hidden = !sessao || secao === 'entrada' || secao === 'recusa';
    $('ver-agora').setAttribute('aria-pressed', String(secao === 'agora'));
    $('ver-relatorio').setAttribute('aria-pressed', String(secao === 'relatorio' || secao === 'ciclo'));
    if (secao !== 'agora') pararAgora();
  }

  function irParaEntrada(mensagem) {
    sessao = null;
    pararAgora();
    mostrar('entrada');
    $('erro-entrada').textContent = mensagem || '';
    $('entrada-usuario').focus();
  }
  function recusar(mensagem) {
    sessao = null;
    pararAgora();
    $('recusa-texto').textContent = mensagem;
    mostrar('recusa');
  }
  // 401: sign in again; 403: the user may not see the board.
  function tratarFalha(resposta) {
    const msg = resposta.corpo && resposta.corpo.erro ? resposta.corpo.erro : 'Erro ' + resposta.status;
    if (resposta.status === 401) { irParaEntrada(msg); return true; }
    if (resposta.status === 403) { recusar(msg); return true; }
    return false;
  }

  async function iniciar() {
    const r = await api('sessao');
    if (r.status !== 200) {
      if (!tratarFalha(r)) irParaEntrada('');
      if (r.status === 401) $('erro-entrada').textContent = '';
      return;
    }
    sessao = r.corpo;
    $('empresa').textContent = sessao.empresa + ' - ' + sessao.empresaNome;
    $('usuario').textContent = sessao.nome || sessao.usuario;
    const setor = $('rel-setor');
    setor.replaceChildren(el('option', { value: '0', text: 'Todos' }));
    for (const s of sessao.setores) setor.append(el('option', { value: String(s.codigo), text: s.codigo + ' - ' + s.descricao }));
    if (location.hash.startsWith('#relatorio')) abrirRelatorioDoEndereco(); else verAgora();
  }

  // ---- Now ----
  function pararAgora() {
    clearTimeout(timerAgora); timerAgora = null;
    clearInterval(timerRelogio); timerRelogio = null;
  }
  function verAgora() {
    mostrar('agora');
    if (location.hash.startsWith('#relatorio') || location.hash.startsWith('#ciclo')) history.replaceState(null, '', '#agora');
    atualizarAgora();
    timerRelogio = setInterval(relogio, 1000);
  }
  async function atualizarAgora() {
    clearTimeout(timerAgora);
    try {
      const r = await api('agora');
      if (r.status === 200) {
        ultimaResposta = Date.now();
        ultimoAgora = r.corpo;
        desenharAgora();
      } else if (tratarFalha(r)) {
        return;
      }
    } catch (e) { /* the network is down: the stale notice says so */ }
    relogio();
    if (!$('agora').hidden) timerAgora = setTimeout(atualizarAgora, ATUALIZAR_MS);
  }
  function relogio() {
    const velho = ultimaResposta && Date.now() - ultimaResposta > DESATUALIZADO_MS;
    document.body.classList.toggle('desatualizado', !!velho);
    const aviso = $('aviso-desatualizado');
    aviso.hidden = !velho;
    if (velho) aviso.textContent = 'Dados desatualizados: sem resposta do servidor desde ' + new Date(ultimaResposta).toLocaleTimeString('pt-BR') + '.';
    if (ultimoAgora) $('atualizado-em').textContent = 'Atualizado em ' + dataHora(ultimoAgora.agora) + ultimoAgora.agora.slice(16, 19);
    // Elapsed times go on between answers.
    const passou = velho ? 0 : (Date.now() - ultimaResposta) / 1000;
    for (const t of document.querySelectorAll('.quadro [data-base]')) t.textContent = hms(Number(t.dataset.base) + passou);
  }
  function desenharAgora() {
    const porSetor = new Map();
    for (const q of ultimoAgora.quadros) {
      const chave = q.setor + ' - ' + q.setorDescricao;
      if (!porSetor.has(chave)) porSetor.set(chave, []);
      porSetor.get(chave).push(q);
    }
    const grupos = [];
    for (const [nome, quadros] of porSetor) {
      const grade = el('div', { class: 'grade' });
      for (const q of quadros) grade.append(quadro(q));
      grupos.push(el('section', { class: 'setor-grupo' }, el('h2', { text: nome }), grade));
    }
    $('quadros').replaceChildren(...grupos);
  }
  function quadro(q) {
    const estado = ESTADOS[q.estado] ? q.estado : 'ocioso';
    const linhas = [el('span', { class: 'nome', text: q.descricao }), el('span', { class: 'situacao', text: ESTADOS[estado] })];
    let rotulo = q.descricao + ': ' + ESTADOS[estado];
    if (estado === 'interrompido' || estado === 'ajuste') {
      linhas.push(el('span', { class: 'detalhe', text: (q.motivo || 'Sem motivo') +
        (estado === 'interrompido' ? (q.prevista ? ' (prevista)' : ' (não prevista)') : '') }));
      linhas.push(el('span', { class: 'tempo', 'data-base': String(q.decorrido), text: hms(q.decorrido) }));
      rotulo += ', ' + (q.motivo || '');
    }
    if (estado !== 'ocioso') {
      if (estado === 'produzindo') linhas.push(el('span', { class: 'tempo', 'data-base': String(q.decorridoCiclo), text: hms(q.decorridoCiclo) }));
      linhas.push(el('span', { class: 'detalhe', text: 'Ciclo ' + q.ciclo + ' · OP ' + q.op + (q.lote ? ' · Lote ' + q.lote : '') }));
      if (q.opDescricao) linhas.push(el('span', { class: 'detalhe', text: q.opDescricao }));
    }
    return el('article', { class: 'quadro estado-' + estado, 'data-chave': q.chave, 'data-estado': estado, 'aria-label': rotulo }, ...linhas);
  }

  // ---- Report ----
  function periodoDoFormulario() {
    const turno = $('rel-turno').value;
    if (turno === 'periodo') return [$('rel-de').value, $('rel-ate').value];
    const dia = $('rel-dia').value;
    if (!dia) return [null, null];
    const [de, ate, diasDepois] = TURNOS[turno];
    const fim = new Date(dia + 'T12:00:00');
    fim.setDate(fim.getDate() + diasDepois);
    const diaFim = fim.getFullYear() + '-' + String(fim.getMonth() + 1).padStart(2, '0') + '-' + String(fim.getDate()).padStart(2, '0');
    return [dia + 'T' + de, diaFim + 'T' + ate];
  }
  function consulta(inicio, fim, setor) {
    return 'inicio=' + encodeURIComponent(inicio) + '&fim=' + encodeURIComponent(fim) + '&setor=' + encodeURIComponent(setor);
  }
  function verRelatorio() {
    mostrar('relatorio');
    if (!$('rel-dia').value) $('rel-dia').value = new Date().toISOString().slice(0, 10);
  }
  function abrirRelatorioDoEndereco() {
    const p = new URLSearchParams(location.hash.slice(location.hash.indexOf('?') + 1));
    verRelatorio();
    if (p.get('dia')) $('rel-dia').value = p.get('dia');
    if (p.get('turno')) $('rel-turno').value = p.get('turno');
    if (p.get('setor')) $('rel-setor').value = p.get('setor');
    if (p.get('de')) $('rel-de').value = p.get('de');
    if (p.get('ate')) $('rel-ate').value = p.get('ate');
    mudarTurno();
    if (p.get('dia') || p.get('de')) gerarRelatorio();
  }
  function mudarTurno() {
    const periodo = $('rel-turno').value === 'periodo';
    for (const l of document.querySelectorAll('#form-relatorio .periodo')) l.hidden = !periodo;
  }
  async function gerarRelatorio() {
    const [inicio, fim] = periodoDoFormulario();
    $('erro-relatorio').textContent = '';
    if (!inicio || !fim) { $('erro-relatorio').textContent = 'Informe o dia ou o período.'; return; }
    const setor = $('rel-setor').value;
    history.replaceState(null, '', '#relatorio?' + new URLSearchParams({ dia: $('rel-dia').value, turno: $('rel-turno').value, setor: setor, de: $('rel-de').value, ate: $('rel-ate').value }));
    const q = consulta(inicio, fim, setor);
    const r = await api('relatorio?' + q);
    if (r.status !== 200) {
      if (!tratarFalha(r)) $('erro-relatorio').textContent = r.corpo && r.corpo.erro ? r.corpo.erro : 'Erro ' + r.status;
      return;
    }
    relatorio = r.corpo;
    for (const a of document.querySelectorAll('a.csv')) {
      a.href = 'api/relatorio.csv?' + q + '&tabela=' + a.dataset.tabela;
      a.setAttribute('download', '');
    }
    desenharRelatorio();
  }

  function cartao(rotulo, valor, figura) {
    return el('div', { class: 'cartao', 'data-figura': figura }, el('div', { class: 'rotulo', text: rotulo }), el('div', { class: 'valor', text: valor }));
  }
  const CAB_OEE = [['Ciclos', 1], ['Tempo total', 1], ['Parado', 1], ['Ajustes', 1], ['Operando', 1], ['Padrão', 1],
    ['Produzidas', 1], ['Retrabalhadas', 1], ['Não conformes', 1], ['Disponibilidade', 1], ['Desempenho', 1], ['Qualidade', 1], ['OEE', 1]];
  function celulasOee(o) {
    return [String(o.ciclos), hms(o.tempoTotal), hms(o.tempoParado), hms(o.tempoAjustes), hms(o.tempoOperando), hms(o.tempoPadrao),
      num(o.produzidas, 0), num(o.retrabalhadas, 0), num(o.refugadas, 0), pct(o.disponibilidade), pct(o.desempenho), pct(o.qualidade), pct(o.oee)];
  }
  function grafico(id, config) {
    if (graficos[id]) graficos[id].destroy();
    if (typeof Chart === 'undefined') return;
    config.options = Object.assign({ animation: false, responsive: true, maintainAspectRatio: false, locale: 'pt-BR' }, config.options || {});
    graficos[id] = new Chart($(id), config);
  }
  function pareto(id, lista) {
    grafico(id, {
      type: 'bar',
      data: {
        labels: lista.map((p) => p.descricao),
        datasets: [
          { label: 'Minutos', data: lista.map((p) => Math.round(p.minutos * 10) / 10), backgroundColor: '#c62828', yAxisID: 'y' },
          { label: 'Ocorrências', data: lista.map((p) => p.ocorrencias), backgroundColor: '#303274', yAxisID: 'y1' }
        ]
      },
      options: { scales: { y: { position: 'left', beginAtZero: true, title: { display: true, text: 'Minutos' } },
        y1: { position: 'right', beginAtZero: true, grid: { drawOnChartArea: false }, title: { display: true, text: 'Ocorrências' }, ticks: { precision: 0 } } } }
    });
  }
  function desenharRelatorio() {
    const r = relatorio;
    $('resultado').hidden = false;
    const setorNome = r.setor ? ($('rel-setor').selectedOptions[0] || {}).textContent : 'todos os setores';
    $('rel-titulo').textContent = 'De ' + dataHora(r.inicio) + ' a ' + dataHora(r.fim) + ' · ' + setorNome;
    const t = r.total;
    $('cartoes').replaceChildren(cartao('OEE', pct(t.oee), 'oee'), cartao('Disponibilidade', pct(t.disponibilidade), 'disponibilidade'),
      cartao('Desempenho', pct(t.desempenho), 'desempenho'), cartao('Qualidade', pct(t.qualidade), 'qualidade'),
      cartao('Ciclos', String(t.ciclos), 'ciclos'));

    const linhas = [];
    for (const s of r.setores) {
      linhas.push({ classe: 'subtotal', celulas: [s.descricao].concat(celulasOee(s)) });
      for (const p of s.postos) linhas.push({ classe: 'posto', celulas: [p.descricao].concat(celulasOee(p)) });
    }
    linhas.push({ classe: 'total', celulas: ['Total'].concat(celulasOee(t)) });
    tabela('tab-oee', [['Setor / posto', 0]].concat(CAB_OEE), linhas);
    const comOee = r.setores.filter((s) => s.ciclos > 0);
    grafico('graf-oee', {
      type: 'bar',
      data: {
        labels: comOee.map((s) => s.descricao),
        datasets: [
          { label: 'OEE', data: comOee.map((s) => s.oee === null ? null : Math.round(s.oee * 1000) / 10), backgroundColor: '#303274' },
          { label: 'Disponibilidade', data: comOee.map((s) => s.disponibilidade === null ? null : Math.round(s.disponibilidade * 1000) / 10), backgroundColor: '#2d8426' },
          { label: 'Qualidade', data: comOee.map((s) => s.qualidade === null ? null : Math.round(s.qualidade * 1000) / 10), backgroundColor: '#d8831b' }
        ]
      },
      options: { scales: { y: { beginAtZero: true, suggestedMax: 100, title: { display: true, text: '%' } } } }
    });

    const cabParada = [['Motivo', 0], ['Minutos', 1], ['Ocorrências', 1]];
    const linhasParada = (lista) => lista.map((p) => ({ celulas: [p.descricao, num(p.minutos, 1), String(p.ocorrencias)] }));
    tabela('tab-naoprevistas', cabParada, linhasParada(r.paradasNaoPrevistas));
    tabela('tab-previstas', cabParada, linhasParada(r.paradasPrevistas));
    pareto('graf-naoprevistas', r.paradasNaoPrevistas);
    pareto('graf-previstas', r.paradasPrevistas);

    tabela('tab-ordens', [['OP', 0], ['Descrição', 0], ['Setor', 0], ['Previsto', 1], ['Produzido', 1], ['Retrabalhado', 1], ['Produzido do previsto', 1]],
      r.ordens.map((o) => ({ celulas: [String(o.op), o.descricao, o.setorDescricao, num(o.previsto, 0), num(o.produzido, 0), num(o.retrabalhado, 0),
        pct(o.previsto > 0 ? o.produzido / o.previsto : null)] })));

    const cabNc = [['Ação', 0], ['Motivo', 0], ['Quantidade', 1], ['Ocorrências', 1]];
    const linhasNc = (lista) => lista.map((n) => ({ celulas: [n.acao, n.descricao, num(n.quantidade, 0), String(n.ocorrencias)] }));
    tabela('tab-nc', cabNc, linhasNc(r.naoConformidades));
    tabela('tab-refugo', cabNc, linhasNc(r.refugos));

    tabela('tab-ciclos', [['Ciclo', 0], ['Início', 0], ['Término', 0], ['Setor', 0], ['Posto', 0], ['OP', 0]].concat(CAB_OEE),
      r.ciclos.map((c) => {
        const link = el('a', { href: '#ciclo-' + c.codigo, text: String(c.codigo), 'aria-label': 'Desempenho e histórico do ciclo ' + c.codigo });
        return { celulas: [link, dataHora(c.inicio), c.emAndamento ? 'em andamento' : c.fim.slice(0, 5), c.setorDescricao, c.postoDescricao, String(c.op)].concat(celulasOee(c)) };
      }));
  }

  // ---- One cycle: its figures from the report, its history from the audit trail ----
  async function verCiclo(codigo) {
    const c = relatorio && relatorio.ciclos.find((x) => x.codigo === codigo);
    mostrar('ciclo');
    $('ciclo-titulo').textContent = 'Ciclo ' + codigo + (c ? ' · ' + c.setorDescricao + (c.postoDescricao ? ' · ' + c.postoDescricao : '') + ' · ' + dataHora(c.inicio) : '');
    $('ciclo-cartoes').replaceChildren();
    $('ciclo-tempos').replaceChildren();
    if (c) {
      $('ciclo-cartoes').append(cartao('OEE', pct(c.oee), 'oee'), cartao('Disponibilidade', pct(c.disponibilidade), 'disponibilidade'),
        cartao('Desempenho', pct(c.desempenho), 'desempenho'), cartao('Qualidade', pct(c.qualidade), 'qualidade'));
      tabela('ciclo-tempos', CAB_OEE, [{ celulas: celulasOee(c) }]);
    }
    const r = await api('historico?ciclo=' + codigo);
    if (r.status !== 200) { if (!tratarFalha(r)) tabela('ciclo-historico', [['Erro', 0]], [{ celulas: [r.corpo ? r.corpo.erro : String(r.status)] }]); return; }
    const OPER = { I: 'Incluído', A: 'Alterado', E: 'Excluído' };
    tabela('ciclo-historico', [['Momento', 0], ['Usuário', 0], ['Registro', 0], ['Operação', 0], ['Campos', 0]],
      r.corpo.historico.map((h) => ({ celulas: [dataHora(h.momento) + h.momento.slice(16, 19), h.usuario, h.tabela, OPER[h.operacao] || h.operacao, h.campos] })));
  }

  // ---- Events ----
  function rota() {
    if (!sessao) return;
    const h = location.hash;
    if (h.startsWith('#ciclo-')) verCiclo(Number(h.slice(7)));
    else if (h.startsWith('#relatorio')) { if ($('relatorio').hidden) verRelatorio(); }
    else if ($('agora').hidden) verAgora();
  }
  $('form-entrada').addEventListener('submit', async (ev) => {
    ev.preventDefault();
    $('erro-entrada').textContent = '';
    const corpo = { usuario: $('entrada-usuario').value, senha: $('entrada-senha').value, empresa: Number($('entrada-empresa').value || 0) };
    const r = await api('entrar', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(corpo) });
    $('entrada-senha').value = '';
    if (r.status === 200) { iniciar(); return; }
    if (r.status === 403) { recusar(r.corpo.erro); return; }
    $('erro-entrada').textContent = r.corpo && r.corpo.erro ? r.corpo.erro : 'Erro ' + r.status;
  });
  $('sair').addEventListener('click', async () => {
    await api('sair', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{}' });
    history.replaceState(null, '', '#');
    irParaEntrada('Você saiu do painel.');
  });
  $('recusa-voltar').addEventListener('click', () => irParaEntrada(''));
  $('ver-agora').addEventListener('click', () => { history.replaceState(null, '', '#agora'); verAgora(); });
  $('ver-relatorio').addEventListener('click', () => {
    history.replaceState(null, '', '#relatorio');
    verRelatorio();
    if (relatorio) $('resultado').hidden = false;
  });
  $('ciclo-voltar').addEventListener('click', () => { history.back(); });
  $('tela-cheia').addEventListener('click', () => {
    document.body.classList.add('parede');
    if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
  });
  document.addEventListener('fullscreenchange', () => { if (!document.fullscreenElement) document.body.classList.remove('parede'); });
  document.addEventListener('keydown', (ev) => { if (ev.key === 'Escape') document.body.classList.remove('parede'); });
  $('rel-turno').addEventListener('change', mudarTurno);
  $('form-relatorio').addEventListener('submit', (ev) => { ev.preventDefault(); gerarRelatorio(); });
  window.addEventListener('hashchange', rota);
  if (location.hash === '#parede') document.body.classList.add('parede');
  iniciar();
})();
