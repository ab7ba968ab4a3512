-- Core tables of the application server: companies, people, configuration, users and sessions.
-- The ERP scripts (100_ and later) add their columns to EMPRESA and PESSOA with ALTER TABLE.

create table PESSOA (
  CODIGO_PESSOA        integer not null primary key,
  RAZAOSOCIAL_PESSOA   varchar(120) not null,
  NOMEFANTASIA_PESSOA  varchar(120),
  TIPO_PESSOA          char(1) default 'J' not null,
  STATUS_PESSOA        integer default 1 not null,
  FUNCIONARIO_PESSOA   char(1) default 'N' not null
);

create table EMPRESA (
  CODIGO_EMP   integer not null primary key,
  PESSOA_EMP   integer not null references PESSOA (CODIGO_PESSOA),
  NOME_EMP     varchar(120) not null,
  CNPJ_EMP     varchar(20) default '' not null,
  STATUS_EMP   integer default 1 not null
);

-- One row: the ERP parameters the session document carries.
create table CONFIG_SISTEMA (
  CODIGO_CONFIG                   integer not null primary key,
  SISTEMA_CONFIG                  integer default 25 not null,
  TRABALHAVARIACAO_CONFIG         char(1) default 'S' not null,
  TRABALHACOR_CONFIG              char(1) default 'S' not null,
  TRABALHAACABAMENTO_CONFIG       char(1) default 'S' not null,
  TRABALHAGRADE_CONFIG            char(1) default 'N' not null,
  STATUSINATIVO_CONFIG            integer default 2 not null,
  STATUSLISTANEGRA_CONFIG         integer default 3 not null,
  STATUSCLIENTEENCERRADO_CONFIG   integer default 4 not null,
  STATUSDOCPENDENTE_CONFIG        integer default 5 not null,
  STATUSRECEPCAO_CONFIG           integer default 6 not null,
  STATUSDOCCANCPARCIAL_CONFIG     integer default 7 not null,
  STATUSDOCCANCELADO_CONFIG       integer default 8 not null,
  STATUSLIBERADO_CONFIG           integer default 9 not null,
  STATUSEMCARGA_CONFIG            integer default 10 not null,
  STATUSFATURADOPARCIAL_CONFIG    integer default 11 not null,
  STATUSFATURADO_CONFIG           integer default 12 not null,
  STATUSEMTRANSPORTE_CONFIG       integer default 13 not null,
  STATUSENTREGUE_CONFIG           integer default 14 not null,
  STATUSENCPRODUCAO_CONFIG        integer default 15 not null,
  STATUSNFECOMPARTORGAO_CONFIG    integer default 16 not null,
  STATUSFATSOLICITADO_CONFIG      integer default 17 not null,
  STATUSFATPENDENTE_CONFIG        integer default 18 not null,
  QUALIFICACAOEXTRA_CONFIG        integer default 0 not null,
  AVISAAPONTINCOMPATIVEL_CONFIG   char(1) default 'S' not null
);

create table USUARIO (
  CODIGO_USUARIO         integer not null primary key,
  NOME_USUARIO           varchar(60) not null,
  NOMECOMPLETO_USUARIO   varchar(120) not null,
  SENHA_USUARIO          varchar(200) not null,
  ATIVO_USUARIO          char(1) default 'S' not null,
  EMPRESAPADRAO_USUARIO  integer not null references EMPRESA (CODIGO_EMP),
  constraint UNQ_USUARIO_NOME unique (NOME_USUARIO)
);

create table USUARIO_EMPRESA (
  USUARIO_USUEMP  integer not null references USUARIO (CODIGO_USUARIO) on delete cascade,
  EMPRESA_USUEMP  integer not null references EMPRESA (CODIGO_EMP),
  constraint PK_USUARIO_EMPRESA primary key (USUARIO_USUEMP, EMPRESA_USUEMP)
);

-- Server sessions: the token itself is never stored, only its SHA-256.
create table APPSERVER_SESSAO (
  GUID_SESSAO           varchar(40) not null primary key,
  TOKENHASH_SESSAO      char(64) not null,
  USUARIO_SESSAO        integer not null references USUARIO (CODIGO_USUARIO) on delete cascade,
  EMPRESA_SESSAO        integer not null references EMPRESA (CODIGO_EMP),
  SISTEMA_SESSAO        integer not null,
  CRIACAO_SESSAO        bigint not null,
  ULTIMOACESSO_SESSAO   bigint not null,
  DISPOSITIVO_SESSAO    varchar(1000),
  constraint UNQ_SESSAO_TOKEN unique (TOKENHASH_SESSAO)
);
create index IDX_SESSAO_ULTIMOACESSO on APPSERVER_SESSAO (ULTIMOACESSO_SESSAO);

create sequence GEN_PESSOA;
create sequence GEN_EMPRESA;
create sequence GEN_USUARIO;

insert into PESSOA (CODIGO_PESSOA, RAZAOSOCIAL_PESSOA, NOMEFANTASIA_PESSOA, TIPO_PESSOA)
  values (1, 'EMPRESA PADRAO LTDA', 'EMPRESA PADRAO', 'J');
insert into EMPRESA (CODIGO_EMP, PESSOA_EMP, NOME_EMP, CNPJ_EMP)
  values (1, 1, 'EMPRESA PADRAO', '00.000.000/0001-00');
insert into CONFIG_SISTEMA (CODIGO_CONFIG) values (1);

alter sequence GEN_PESSOA restart with 1;
alter sequence GEN_EMPRESA restart with 1;
