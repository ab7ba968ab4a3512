// Drives the supervisor's board in Debian's chromium for tst_painel_navegador, which starts the
// server and the client's cycle services and sends one command a line on standard input:
//   ESPERAR <tile> <state>      waits (5 s at most) until the tile shows the state; answers the time
//   FOTO <name>                 saves the board at wall size (name "parede") or tablet size ("tablet")
//   RELATORIO <day> <cycle>     opens the day's first shift report; answers what the page and the
//                               CSV show, and what company 1's cookie gets for another company's cycle
//   EMPRESA2 <day>              signs in to company 2 and answers the cycles its report lists
//   SAIR                        signs out; answers what the old cookie gets afterwards
// Answers are one line each: "OK <json>" or "FALHA <message>".
import { chromium } from 'playwright-core';
import readline from 'node:readline';
import path from 'node:path';

const [base, fotos] = process.argv.slice(2);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--lang=pt-BR'],
});
// A fresh profile per context (playwright makes each in a new temporary folder).
const contexto = await browser.newContext({ viewport: { width: 1920, height: 1080 }, locale: 'pt-BR', timezoneId: 'UTC' });
const pagina = await contexto.newPage();
const problemas = [];
// Refusals (401, 403, 404) are the server's answers, not the page's faults; anything else (a script
// error, a policy violation) is.
pagina.on('console', (m) => {
  if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) problemas.push(m.text());
});
pagina.on('pageerror', (e) => problemas.push(String(e)));

function responder(texto) { process.stdout.write(texto + '\n'); }

async function entrar(p, usuario, senha, empresa) {
  await p.goto(base + '/painel/');
  await p.getByLabel('Usuário').fill(usuario);
  await p.getByLabel('Senha').fill(senha);
  if (empresa) await p.getByLabel('Empresa').fill(String(empresa));
  await p.getByRole('button', { name: 'Entrar' }).click();
}

async function textosDaTabela(p, id) {
  return p.$$eval('#' + id + ' tbody tr', (linhas) => linhas.map((tr) => [...tr.children].map((td) => td.textContent)));
}

async function comando(linha) {
  const [nome, ...args] = linha.trim().split(/\s+/);
  if (nome === 'ESPERAR') {
    const [chave, estado] = args;
    const inicio = Date.now();
    await pagina.waitForSelector(`[data-chave="${chave}"][data-estado="${estado}"]`, { timeout: 5000 });
    return { ms: Date.now() - inicio, rotulo: await pagina.getAttribute(`[data-chave="${chave}"]`, 'aria-label') };
  }
  if (nome === 'FOTO') {
    if (args[0] === 'tablet') {
      const tablet = await contexto.newPage();
      await tablet.setViewportSize({ width: 1280, height: 800 });
      await tablet.goto(base + '/painel/');
      await tablet.waitForSelector('.quadro');
      await tablet.screenshot({ path: path.join(fotos, 'painel-tablet.png') });
      await tablet.close();
    } else {
      await pagina.screenshot({ path: path.join(fotos, 'painel-parede.png') });
    }
    return {};
  }
  if (nome === 'RELATORIO') {
    const [dia, outroCiclo] = args;
    await pagina.keyboard.press('Escape');
    await pagina.getByRole('button', { name: 'Relatório do turno' }).click();
    await pagina.locator('#rel-dia').fill(dia);
    await pagina.locator('#rel-turno').selectOption('1');
    await pagina.getByRole('button', { name: 'Gerar relatório' }).click();
    await pagina.waitForSelector('#resultado:not([hidden]) [data-figura="oee"]');
    await pagina.waitForFunction(() => document.querySelectorAll('#graf-naoprevistas').length === 1);
    const cartoes = await pagina.$$eval('#cartoes .cartao', (cs) => Object.fromEntries(cs.map((c) => [c.dataset.figura, c.querySelector('.valor').textContent])));
    const naoPrevistas = await textosDaTabela(pagina, 'tab-naoprevistas');
    const previstas = await textosDaTabela(pagina, 'tab-previstas');
    const ciclos = (await textosDaTabela(pagina, 'tab-ciclos')).map((l) => Number(l[0]));
    // The charts are drawn by the library into their canvases.
    const graficos = await pagina.$$eval('canvas', (cs) => cs.map((c) => c.width > 0 && c.height > 0));
    const csv = {};
    for (const tabela of ['oee', 'paradas']) {
      const href = await pagina.getAttribute(`a.csv[data-tabela="${tabela}"]`, 'href');
      const r = await pagina.request.get(new URL(href, pagina.url()).toString());
      csv[tabela] = { tipo: r.headers()['content-type'], texto: (await r.body()).toString('utf8') };
    }
    const historicoOutro = await pagina.evaluate(async (c) => (await fetch('api/historico?ciclo=' + c)).status, outroCiclo);
    const empresaNaConsulta = await pagina.evaluate(async (d) => {
      const r = await fetch(`api/relatorio?inicio=${d}T06:00&fim=${d}T14:00&empresa=2`);
      return (await r.json()).ciclos.map((c) => c.codigo);
    }, dia);
    const longo = await pagina.evaluate(async () => (await fetch('api/relatorio?inicio=2026-01-01T00:00&fim=2026-03-01T00:00')).status);
    await pagina.screenshot({ path: path.join(fotos, 'painel-relatorio.png'), fullPage: true });
    const resposta = await pagina.request.get(base + '/painel/');
    const cookies = await contexto.cookies();
    return { cartoes, naoPrevistas, previstas, ciclos, graficos, csv, historicoOutro, empresaNaConsulta, longo,
      csp: resposta.headers()['content-security-policy'], cookie: cookies.find((c) => c.name === 'painel_sessao') };
  }
  if (nome === 'EMPRESA2') {
    const outro = await browser.newContext({ locale: 'pt-BR' });
    const p = await outro.newPage();
    await entrar(p, 'ADMIN', 'ADMIN', 2);
    await p.waitForSelector('.quadro');
    const empresa = await p.textContent('#empresa');
    const ciclos = await p.evaluate(async (d) => {
      const r = await fetch(`api/relatorio?inicio=${d}T06:00&fim=${d}T14:00`);
      return (await r.json()).ciclos.map((c) => c.codigo);
    }, args[0]);
    await outro.close();
    return { empresa, ciclos };
  }
  if (nome === 'SAIR') {
    const cookie = (await contexto.cookies()).find((c) => c.name === 'painel_sessao');
    await pagina.getByRole('button', { name: 'Sair' }).click();
    await pagina.waitForSelector('#entrada:not([hidden])');
    await contexto.addCookies([cookie]);
    const depois = await pagina.evaluate(async () => (await fetch('api/agora')).status);
    return { depois };
  }
  throw new Error('comando desconhecido: ' + nome);
}

try {
  // An operator is refused, plainly, and gets no session cookie.
  await entrar(pagina, 'OPERADOR', '1234');
  await pagina.waitForSelector('#recusa:not([hidden])');
  const recusa = await pagina.textContent('#recusa-texto');
  const cookieOperador = (await contexto.cookies()).some((c) => c.name === 'painel_sessao');
  await pagina.getByRole('button', { name: 'Entrar com outro usuário' }).click();
  // A wrong password is the ERP's message.
  await entrar(pagina, 'ADMIN', 'ERRADA');
  await pagina.waitForFunction(() => document.getElementById('erro-entrada').textContent !== '');
  const senhaErrada = await pagina.textContent('#erro-entrada');
  await entrar(pagina, 'ADMIN', 'ADMIN');
  await pagina.waitForSelector('.quadro');
  const quadros = await pagina.$$eval('.quadro', (qs) => qs.length);
  await pagina.getByRole('button', { name: 'Tela cheia' }).click();
  responder('OK ' + JSON.stringify({ recusa, cookieOperador, senhaErrada, quadros }));
} catch (e) {
  responder('FALHA ' + String(e.message || e).split('\n')[0]);
  await browser.close();
  process.exit(1);
}

const entrada = readline.createInterface({ input: process.stdin });
for await (const linha of entrada) {
  if (linha.trim() === 'FIM') break;
  try {
    const r = await comando(linha);
    r.problemas = problemas.splice(0);
    responder('OK ' + JSON.stringify(r));
  } catch (e) {
    responder('FALHA ' + String(e.message || e).split('\n')[0]);
  }
}
await browser.close();
