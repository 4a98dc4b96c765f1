import { useState, type FormEvent } from 'react';
import { Link, useNavigate } from 'react-router-dom';
import { useAuth } from '../../core/auth/AuthContext';
import { errorCode, errorMessage } from '../../core/errorDetail';
import { reportError } from '../../core/errorReporting';
import { usePreloadWhenIdle } from '../../core/usePreloadWhenIdle';
import { UserRole } from '../../core/types/user';
import { DashboardPage } from '../routes/lazyViews';
import { CitySkyline } from './CitySkyline';
import { DEMO_ACCOUNT, type DemoAccount } from './demoAccount';
import { ForgotPasswordModal } from './ForgotPasswordModal';
import { CARD_CLASS, INPUT_CLASS, LINK_CLASS, PRIMARY_BUTTON_CLASS, SECONDARY_BUTTON_CLASS } from './formStyles';
import { QuickDemoPanel } from './QuickDemoPanel';
import {
  DEMO_LOGIN_FAILED,
  DEMO_SIGNUP_FAILED,
  GUEST_SIGN_IN_FAILED,
  demoAccountMissing,
  googleErrorMessage,
  loginErrorMessage,
} from './signInMessages';

const COMPONENT = 'LoginPage';

export interface LoginPageProps {
  /** The quick-demo account; the deployment's settings by default, none hides the panel. */
  demoAccount?: DemoAccount | null;
}

export default function LoginPage({ demoAccount = DEMO_ACCOUNT }: LoginPageProps) {
  const { login, signup, signInWithGoogle, signInAnonymously } = useAuth();
  const navigate = useNavigate();
  // Signing in leads to the dashboard: its code is fetched while the form is filled in.
  usePreloadWhenIdle(DashboardPage);
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const [resetOpen, setResetOpen] = useState(false);

  /** Runs one action with the buttons disabled and the error line cleared; a failure's text is shown. */
  const run = async (action: () => Promise<string | null>) => {
    setError('');
    setBusy(true);
    try {
      const failure = await action();
      if (failure !== null) setError(failure);
    } finally {
      setBusy(false);
    }
  };

  const handleSubmit = (event: FormEvent) => {
    event.preventDefault();
    void run(async () => {
      try {
        await login(email, password);
        navigate('/');
        return null;
      } catch (failure) {
        reportError(failure, { component: COMPONENT, function: 'handleSubmit' });
        return loginErrorMessage(failure);
      }
    });
  };

  const handleGoogleSignIn = () =>
    void run(async () => {
      try {
        await signInWithGoogle();
        navigate('/');
        return null;
      } catch (failure) {
        reportError(failure, {
          component: COMPONENT,
          function: 'handleGoogleSignIn',
          context: { errorCode: errorCode(failure), errorMessage: errorMessage(failure) },
        });
        return googleErrorMessage(failure);
      }
    });

  const handleAnonymousSignIn = () =>
    void run(async () => {
      try {
        await signInAnonymously();
        navigate('/');
        return null;
      } catch (failure) {
        reportError(failure, { component: COMPONENT, function: 'handleAnonymousSignIn' });
        return GUEST_SIGN_IN_FAILED;
      }
    });

  const handleDemoLogin = (account: DemoAccount) =>
    void run(async () => {
      setEmail(account.email);
      setPassword(account.password);
      try {
        await login(account.email, account.password);
        navigate('/');
        return null;
      } catch (failure) {
        if (!demoAccountMissing(failure)) {
          reportError(failure, { component: COMPONENT, function: 'handleDemoLogin (login)' });
          return DEMO_LOGIN_FAILED;
        }
      }
      // First use on this backend: the demo account does not exist yet.
      try {
        await signup(account.email, account.password, account.displayName, UserRole.IC);
        navigate('/');
        return null;
      } catch (failure) {
        reportError(failure, { component: COMPONENT, function: 'handleDemoLogin (signup)' });
        return DEMO_SIGNUP_FAILED;
      }
    });

  return (
    <div className="flex min-h-[calc(100vh-10rem)] items-center justify-center px-4 py-4 tall:py-10">
      <div className={`grid w-full max-w-4xl overflow-hidden md:grid-cols-2 ${CARD_CLASS}`}>
        {/* Compact in short windows, so that "Continue as Guest" shows without scrolling. */}
        <div className="p-6 tall:p-8 tall:sm:p-10">
          <h1 className="text-2xl font-bold text-gray-900 tall:text-3xl dark:text-white">
            Welcome to <span className="text-cyan-500">Quillmere</span>
          </h1>
          <p className="mt-1 text-gray-600 tall:mt-2 dark:text-gray-300">Sign in to continue your journey</p>

          <form onSubmit={handleSubmit} className="mt-4 space-y-3 tall:mt-8 tall:space-y-4">
            <div>
              <label htmlFor="login-email" className="sr-only">
                Email address
              </label>
              <input
                id="login-email"
                type="email"
                required
                autoComplete="email"
                placeholder="Email address"
                value={email}
                onChange={(event) => setEmail(event.target.value)}
                className={INPUT_CLASS}
              />
            </div>
            <div>
              <label htmlFor="login-password" className="sr-only">
                Password
              </label>
              <input
                id="login-password"
                type="password"
                required
                autoComplete="current-password"
                placeholder="Password"
                value={password}
                onChange={(event) => setPassword(event.target.value)}
                className={INPUT_CLASS}
              />
            </div>
            <div className="text-right text-sm">
              <button type="button" onClick={() => setResetOpen(true)} className={LINK_CLASS}>
                Forgot your password?
              </button>
            </div>

            {demoAccount !== null && (
              <QuickDemoPanel account={demoAccount} disabled={busy} onUse={() => handleDemoLogin(demoAccount)} />
            )}

            {error !== '' && (
              <p role="alert" className="text-center text-sm text-red-600 dark:text-red-400">
                {error}
              </p>
            )}

            <button type="submit" disabled={busy} className={PRIMARY_BUTTON_CLASS}>
              {busy ? 'Signing In...' : 'Sign In'}
            </button>
          </form>

          <div className="my-3 flex items-center gap-3 tall:my-6" role="separator">
            <span className="h-px flex-1 bg-gray-200 dark:bg-gray-700" />
            <span className="text-sm text-gray-500 dark:text-gray-400">Or</span>
            <span className="h-px flex-1 bg-gray-200 dark:bg-gray-700" />
          </div>

          <div className="space-y-3">
            <button type="button" onClick={handleGoogleSignIn} disabled={busy} className={SECONDARY_BUTTON_CLASS}>
              Sign in with Google
            </button>
            <button type="button" onClick={handleAnonymousSignIn} disabled={busy} className={SECONDARY_BUTTON_CLASS}>
              Continue as Guest
            </button>
          </div>

          <p className="mt-4 text-center text-sm text-gray-600 tall:mt-8 dark:text-gray-300">
            Don&apos;t have an account?{' '}
            <Link to="/signup" className={LINK_CLASS}>
              Sign up
            </Link>
          </p>
        </div>
        <div className="hidden md:block">
          <CitySkyline />
        </div>
      </div>
      <ForgotPasswordModal isOpen={resetOpen} onClose={() => setResetOpen(false)} />
    </div>
  );
}
