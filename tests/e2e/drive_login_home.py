"""Drives the real client through AT-SPI as a person would: create a profile, sign in, reach home."""
import sys

from pessoa import abrir_cliente, fechar_cliente, log, primeiro_acesso

cliente = abrir_cliente()
try:
    primeiro_acesso()
    log("OK: perfil criado, sessão aberta, tela inicial alcançada")
finally:
    fechar_cliente(cliente)
sys.exit(0)
