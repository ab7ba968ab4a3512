"""A person's hands and eyes on the real client: finds controls through AT-SPI by the names a person
reads, taps and types with xdotool, keeps a screenshot of every step. Shared by the e2e drivers."""
import os
import subprocess
import time

os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
os.environ.pop("QT_QPA_PLATFORM", None)
import pyatspi  # noqa: E402

SAIDA = os.environ["E2E_SAIDA"]
PORTA = os.environ["E2E_PORTA"]
_inicio = time.time()
_fotos = 0


def log(msg):
    print(f"[{time.time() - _inicio:6.1f}s] {msg}", flush=True)


def aplicativo():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name and "Varizo" in app.name:
            return app
    return None


def todos(no, profundidade=0):
    if no is None or profundidade > 60:
        return
    yield no
    for i in range(no.childCount):
        try:
            filho = no.getChildAtIndex(i)
        except Exception:
            continue
        yield from todos(filho, profundidade + 1)


def visivel(no):
    try:
        estados = no.getState()
        return estados.contains(pyatspi.STATE_SHOWING) and estados.contains(pyatspi.STATE_VISIBLE)
    except Exception:
        return False


def _extensao(no):
    return no.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def _na_tela(no):
    # Off-screen rows of a scrolled list still report SHOWING: a person only sees what is in the window.
    try:
        ext = _extensao(no)
        janela = _extensao(aplicativo().getChildAtIndex(0))
    except Exception:
        return False
    x, y = ext.x + ext.width // 2, ext.y + ext.height // 2
    return (ext.width > 0 and ext.height > 0 and janela.x <= x < janela.x + janela.width
            and janela.y <= y < janela.y + janela.height)


def candidatos(nome, papel=None):
    """Every visible control whose read name is `nome` (or satisfies it, when a function)."""
    achados = []
    for no in todos(aplicativo()):
        try:
            n = no.name
            if not n or not visivel(no):
                continue
            if (nome(n) if callable(nome) else n == nome) and (papel is None or no.getRole() == papel):
                achados.append(no)
        except Exception:
            continue
    return achados


def visiveis():
    nomes = set()
    for n in todos(aplicativo()):
        try:
            if n.name and visivel(n):
                nomes.add(f"{n.getRoleName()}:{n.name}")
        except Exception:
            continue
    return sorted(nomes)


def achar(nome, papel=None, prazo=30.0, na_tela=True):
    """Waits (polling, never a fixed sleep) for a visible control named as a person reads it."""
    fim = time.time() + prazo
    while True:
        achados = [n for n in candidatos(nome, papel) if not na_tela or _na_tela(n)]
        if achados:
            return achados[0]
        if time.time() >= fim:
            break
        time.sleep(0.25)
    foto("falha")
    raise SystemExit(f"não encontrado: {nome!r}; visíveis: {visiveis()}")


def esperar(condicao, descricao, prazo=30.0):
    fim = time.time() + prazo
    while True:
        valor = condicao()
        if valor:
            return valor
        if time.time() >= fim:
            break
        time.sleep(0.25)
    foto("falha")
    raise SystemExit(f"esperado: {descricao}; visíveis: {visiveis()}")


def sumir(nome, papel=None, prazo=30.0):
    """Waits until no control so named is in view (a panel slid away still reports itself shown)."""
    esperar(lambda: not [n for n in candidatos(nome, papel) if _na_tela(n)], f"{nome!r} sumir", prazo)


def existe(nome, papel=None):
    return bool(candidatos(nome, papel))


def focado(no):
    try:
        return no.getState().contains(pyatspi.STATE_FOCUSED)
    except Exception:
        return False


def texto(no):
    try:
        t = no.queryText()
        return t.getText(0, t.characterCount)
    except Exception:
        return ""


def centro(no):
    ext = _extensao(no)
    return ext.x + ext.width // 2, ext.y + ext.height // 2


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def clicar(no):
    # A real tap: actions that wait for the server run a nested event loop, which a synthesised
    # AT-SPI action call would hold up.
    x, y = centro(no)
    xdotool("mousemove", str(x), str(y), "click", "1")
    time.sleep(0.15)


def tocar(nome, papel=pyatspi.ROLE_PUSH_BUTTON, prazo=30.0):
    clicar(achar(nome, papel, prazo))


def teclas(*nomes):
    xdotool("key", *nomes)


def escrever(texto_, atraso_ms=20):
    xdotool("type", "--delay", str(atraso_ms), texto_)


def digitar(no, texto_, enter=False):
    """Taps the field, clears it and types the text (then Enter when asked)."""
    clicar(no)
    teclas("ctrl+a", "BackSpace")
    escrever(texto_)
    if enter:
        teclas("Return")
    time.sleep(0.1)


def foto(nome):
    """Keeps a numbered screenshot of the whole screen in the test's output folder."""
    global _fotos
    _fotos += 1
    subprocess.run(["import", "-window", "root", os.path.join(SAIDA, f"{_fotos:02d}-{nome}.png")], check=False)


def abrir_cliente():
    return subprocess.Popen([os.environ["E2E_CLIENTE"]], stdout=open(os.path.join(SAIDA, "client.log"), "w"),
                            stderr=subprocess.STDOUT)


def fechar_cliente(cliente):
    cliente.terminate()
    try:
        cliente.wait(10)
    except subprocess.TimeoutExpired:
        cliente.kill()


def primeiro_acesso(usuario="operador", senha="1234"):
    """First run: no profile yet, so the profile editor opens; a profile for the local server is
    created, the user signs in and the home screen shows."""
    log("esperando o editor de perfil (nenhum perfil ainda)")
    descricao = achar("Descrição para identificação do perfil", prazo=90)
    foto("editor-de-perfil")
    digitar(descricao, "Servidor de teste")
    digitar(achar("Endereço do servidor de aplicação"), "127.0.0.1")
    digitar(achar("Porta do servidor de aplicação"), PORTA)
    achar("Gravar", pyatspi.ROLE_PUSH_BUTTON).queryAction().doAction(0)

    log("no login")
    campo = achar("Usuário", prazo=30)
    foto("login")
    digitar(campo, usuario)
    # Enter in the user field moves to the password (whose text AT-SPI does not expose).
    teclas("Return")
    time.sleep(0.3)
    escrever(senha)
    time.sleep(0.3)
    foto("senha")
    tocar("Entrar")

    log("esperando a tela inicial")
    achar("Criar novo ciclo", pyatspi.ROLE_PUSH_BUTTON, prazo=90)
    achar("Acessar ciclo", pyatspi.ROLE_PUSH_BUTTON)
    foto("tela-inicial")


def parar_servidor():
    """Stops the server (the embedded engine holds the database file while it runs)."""
    pid = int(os.environ["E2E_PID_SERVIDOR"])
    try:
        os.kill(pid, 15)
    except ProcessLookupError:
        return
    fim = time.time() + 60
    while time.time() < fim:
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            return
        time.sleep(0.2)
    raise SystemExit("o servidor não parou")


def consultar(sql):
    """Rows of a select on the test's database file, read with isql-fb: a list of {column: text}."""
    saida = subprocess.run(["isql-fb", "-user", "SYSDBA", "-q", os.environ["E2E_BANCO"]],
                           input=f"set list on;\n{sql};\n", capture_output=True, text=True, check=True)
    if saida.stderr.strip():
        raise SystemExit(f"isql-fb: {saida.stderr.strip()}\n{sql}")
    linhas, atual = [], {}
    for linha in saida.stdout.splitlines():
        if not linha.strip():
            if atual:
                linhas.append(atual)
                atual = {}
            continue
        coluna, _, valor = linha.partition(" ")
        atual[coluna] = valor.strip()
    if atual:
        linhas.append(atual)
    return linhas


def segundos(hora):
    """Seconds of a time of day as isql-fb prints it (HH:MM:SS.ffff) or of a span (stored as seconds);
    None for <null>."""
    if hora in (None, "", "<null>"):
        return None
    if ":" not in hora:
        return float(hora)
    h, m, s = hora.split(":")
    return int(h) * 3600 + int(m) * 60 + float(s)
