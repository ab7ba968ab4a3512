-- Applies that carried a request id: written in the apply's own transaction, so the repetition of a
-- request whose answer was lost finds the first one stored (also after a restart) and is not stored
-- again. Rows are kept for a day.
create table APPSERVER_APLICACAO (
  REQUISICAO_APLIC varchar(80) not null, -- the id, with its place in a batch
  USUARIO_APLIC    integer not null,
  MOMENTO_APLIC    bigint not null,
  constraint PK_APPSERVER_APLICACAO primary key (REQUISICAO_APLIC, USUARIO_APLIC)
);
create index IDX_APLICACAO_MOMENTO on APPSERVER_APLICACAO (MOMENTO_APLIC);
