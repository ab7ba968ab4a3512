-- Keys handed out by the key generators (TSMConexao.ProximoCodigo*): which codes of which table a
-- user of a company reserved, in which session and when. An apply stores a new row only under a key
-- its user reserved in its company, and a session's reservations within a period are limited. Kept in
-- the database so that every instance knows them; rows go after some days (core/KeyReservations.cpp).
create table APPSERVER_RESERVA (
  TABELA_RESERVA    varchar(63) not null,
  PRIMEIRO_RESERVA  bigint not null,
  ULTIMO_RESERVA    bigint not null,
  USUARIO_RESERVA   integer not null,
  EMPRESA_RESERVA   integer not null,
  SESSAO_RESERVA    varchar(40) not null,
  MOMENTO_RESERVA   bigint not null
);
-- A block's codes are consecutive and later blocks hold higher codes: the blocks that may hold a key
-- are found from the key up.
create index IDX_RESERVA_TABELA on APPSERVER_RESERVA (TABELA_RESERVA, ULTIMO_RESERVA);
create index IDX_RESERVA_SESSAO on APPSERVER_RESERVA (SESSAO_RESERVA, MOMENTO_RESERVA);
create index IDX_RESERVA_MOMENTO on APPSERVER_RESERVA (MOMENTO_RESERVA);

-- A request id is remembered per user and company: the same id sent in another company is another
-- request.
alter table APPSERVER_APLICACAO add EMPRESA_APLIC integer default 0 not null;
alter table APPSERVER_APLICACAO drop constraint PK_APPSERVER_APLICACAO;
alter table APPSERVER_APLICACAO add constraint PK_APPSERVER_APLICACAO
  primary key (REQUISICAO_APLIC, USUARIO_APLIC, EMPRESA_APLIC);

-- A user's sessions end when the password changes or the user is deactivated, whoever changes the row.
set term ^ ;
create trigger USUARIO_ENCERRA_SESSOES for USUARIO active after update position 0 as
begin
  if (new.SENHA_USUARIO is distinct from old.SENHA_USUARIO
      or trim(new.ATIVO_USUARIO) is distinct from 'S') then
    delete from APPSERVER_SESSAO where USUARIO_SESSAO = new.CODIGO_USUARIO;
end^
set term ; ^

-- The addresses a user signed in from, with the last time: an address that signed the user in
-- recently is not locked out by failures of that user name from other addresses.
create table APPSERVER_ENTRADA_LOGIN (
  USUARIO_ENTRADA   varchar(60) not null,
  ENDERECO_ENTRADA  varchar(64) not null,
  MOMENTO_ENTRADA   bigint not null,
  constraint PK_APPSERVER_ENTRADA_LOGIN primary key (USUARIO_ENTRADA, ENDERECO_ENTRADA)
);
-- The failures of one user name from one address.
create index IDX_FALHA_LOGIN_USUARIO_END on APPSERVER_FALHA_LOGIN (USUARIO_FALHA, ENDERECO_FALHA, MOMENTO_FALHA);
