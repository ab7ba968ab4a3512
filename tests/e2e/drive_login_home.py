"""Drives the real client through AT-SPI as a person would: create a profile, sign in, reach home."""
import os
import subprocess
import sys
import time

os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
os.environ.pop("QT_QPA_PLATFORM", None)
import pyatspi  # noqa: E402

SAIDA = os.environ["E2E_SAIDA"]
PORTA = os.environ["E2E_PORTA"]


def log(msg):
    print(msg, flush=True)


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


def achar(nome, papel=None, prazo=30.0):
    fim = time.time() + prazo
    while time.time() < fim:
        app = aplicativo()
        for no in todos(app):
            try:
                if no.name == nome and visivel(no) and (papel is None or no.getRole() == papel):
                    return no
            except Exception:
                continue
        time.sleep(0.3)
    vistos = sorted({f"{n.getRoleName()}:{n.name}" for n in todos(aplicativo()) if visivel(n) and n.name})
    foto("falha")
    raise SystemExit(f"não encontrado: {nome!r}; visíveis: {vistos}")


def centro(no):
    ext = no.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return ext.x + ext.width // 2, ext.y + ext.height // 2


def clicar(no):
    x, y = centro(no)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
    time.sleep(0.3)


def digitar(no, texto):
    clicar(no)
    subprocess.run(["xdotool", "key", "ctrl+a", "BackSpace"], check=True)
    subprocess.run(["xdotool", "type", "--delay", "20", texto], check=True)
    time.sleep(0.2)


def foto(nome):
    subprocess.run(["import", "-window", "root", os.path.join(SAIDA, nome + ".png")], check=False)


cliente = subprocess.Popen([os.environ["E2E_CLIENTE"]], stdout=open(os.path.join(SAIDA, "client.log"), "w"),
                           stderr=subprocess.STDOUT)
try:
    log("esperando o editor de perfil (nenhum perfil ainda)")
    descricao = achar("Descrição para identificação do perfil", prazo=60)
    foto("1-editor")
    digitar(descricao, "Servidor de teste")
    digitar(achar("Endereço do servidor de aplicação"), "127.0.0.1")
    digitar(achar("Porta do servidor de aplicação"), PORTA)
    achar("Gravar", pyatspi.ROLE_PUSH_BUTTON).queryAction().doAction(0)

    log("no login")
    usuario = achar("Usuário", prazo=30)
    foto("2-login")
    digitar(usuario, "operador")
    # Enter in the user field moves to the password (whose text AT-SPI does not expose).
    subprocess.run(["xdotool", "key", "Return"], check=True)
    time.sleep(0.3)
    subprocess.run(["xdotool", "type", "--delay", "20", "1234"], check=True)
    time.sleep(0.3)
    foto("2b-senha")
    # "Entrar" waits for the server inside a nested event loop: click it, do not press it through AT-SPI.
    clicar(achar("Entrar", pyatspi.ROLE_PUSH_BUTTON))

    log("esperando a tela inicial")
    achar("Criar novo ciclo", pyatspi.ROLE_PUSH_BUTTON, prazo=60)
    achar("Acessar ciclo", pyatspi.ROLE_PUSH_BUTTON)
    foto("3-home")
    log("OK: perfil criado, sessão aberta, tela inicial alcançada")
finally:
    cliente.terminate()
    try:
        cliente.wait(10)
    except subprocess.TimeoutExpired:
        cliente.kill()
sys.exit(0)
