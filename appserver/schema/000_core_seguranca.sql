-- Failed sign-ins: who was tried, from where and when (never the password). The server reads them
-- back to slow down and lock out repeated guessing, per user name and per address.
create table APPSERVER_FALHA_LOGIN (
  USUARIO_FALHA    varchar(60) not null,
  ENDERECO_FALHA   varchar(64) not null,
  MOMENTO_FALHA    bigint not null,
  -- S while the failure counts toward a lock; a correct sign-in of the user sets N.
  CONTA_FALHA      char(1) default 'S' not null
);
create index IDX_FALHA_LOGIN_USUARIO on APPSERVER_FALHA_LOGIN (USUARIO_FALHA, MOMENTO_FALHA);
create index IDX_FALHA_LOGIN_ENDERECO on APPSERVER_FALHA_LOGIN (ENDERECO_FALHA, MOMENTO_FALHA);
create index IDX_FALHA_LOGIN_MOMENTO on APPSERVER_FALHA_LOGIN (MOMENTO_FALHA);
